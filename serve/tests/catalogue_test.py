"""A library's forms as dvk serve offers them: `dvk build` names a source
of two pages in the library's list of forms, and the server lists that
form once, with its pages, beside a form of one page.

usage: catalogue_test.py DVK SOURCE_DIR
"""
import os
import subprocess
import sys
import tempfile
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve_support  # noqa: E402

dvk, source = sys.argv[1:3]
failures = 0
with tempfile.TemporaryDirectory() as folder:
    library = os.path.join(folder, "DESK.DVK")
    subprocess.run([dvk, "build", os.path.join(source, "serve", "tests", "loan.form.toml"),
                    os.path.join(source, "tests", "support", "tiny.form.toml"), "-o", library], check=True)
    listed = subprocess.run([dvk, "extract", library, "FORMS.LST"], capture_output=True, check=True).stdout
    if listed != b"LOAN LOAN2\r\n":
        print("FAIL: FORMS.LST holds %r" % listed)
        failures += 1
    with serve_support.dvk_serve(dvk, library) as (_, url):
        page = urllib.request.urlopen(url).read().decode()
    for want, present in [('<a href="/forms/LOAN">LOAN</a> (2 pages)', True), ('/forms/TINY"', True),
                          ('/forms/LOAN2"', False)]:
        if (want in page) != present:
            print("FAIL: %r %s the list of forms:\n%s" % (want, "missing from" if present else "in", page))
            failures += 1
sys.exit(1 if failures else 0)
