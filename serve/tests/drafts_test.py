"""A server killed in the middle of a form loses at most the field being
typed: the fields left are kept as a draft, which the form's page offers
to resume after a restart on the same database; saving it removes it.

usage: drafts_test.py DVK LIBRARY
"""
import os
import re
import shutil
import signal
import sqlite3
import sys
import tempfile
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve_support  # noqa: E402
from two_servers_test import check, failures, listed, open_form, said, typed  # noqa: E402

dvk, library = sys.argv[1:3]
ESCAPE = (27, 1)
TAB = (9, 15)


def drafts(db):
    """The draft rows of the database, as (draft id, the record bytes)."""
    with sqlite3.connect(db) as connection:
        if not connection.execute("SELECT 1 FROM sqlite_master WHERE name = 'dvx_drafts'").fetchall():
            return []
        return connection.execute("SELECT draft_id, record_bytes FROM dvx_drafts").fetchall()


def wait_for_draft(db, holding):
    """Whether a draft comes to hold `holding`."""
    return serve_support.wait_until(lambda: any(holding in bytes(r[1]) for r in drafts(db)))


def page(url, path):
    with urllib.request.urlopen(url + path) as answer:
        return answer.read().decode()


def main():
    folder = tempfile.mkdtemp(prefix="dvx-drafts-")
    try:
        return run(os.path.join(folder, "orders.db"))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def run(db):
    with serve_support.dvk_serve(dvk, library, "--db", db) as (server, url):
        check("?draft=" not in page(url, "forms/ORDER"), "no draft to offer before anything is typed")
        client = open_form(url)
        typed(client, "Acme")
        client.key(*TAB)
        check(wait_for_draft(db, b"Acme"), "the field left is kept as a draft")
        typed(client, "4711")  # the field being typed, never left
        os.kill(server.pid, signal.SIGKILL)
        server.wait()
        client.close()

    with serve_support.dvk_serve(dvk, library, "--db", db) as (_, url):
        links = re.findall(r'href="/forms/ORDER\?draft=(\d+)"', page(url, "forms/ORDER"))
        check(len(links) == 1, "the form's page offers the one draft: %r" % links)
        if links:
            check("ws/forms/ORDER?draft=" + links[0] in page(url, "forms/ORDER?draft=" + links[0]),
                  "the resume link's page opens the draft's socket")
            resumed = open_form(url, draft=int(links[0]))
            resumed.key(*ESCAPE)
            check(said(resumed, "end") == "Saved as record 1", "the resumed draft is saved")
        check(listed(url) == {1: "Acme"}, "the record saved with what was typed: %r" % listed(url))
        check(drafts(db) == [], "no draft is left once it is saved")
        check("?draft=" not in page(url, "forms/ORDER"), "nor offered")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
