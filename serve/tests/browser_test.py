"""dvk serve in a real headless Chromium, as a clerk meets it: the list of
forms, the order form filled in with real key events and the mouse, a
choice taken from its list by keyboard and by mouse, a box checked,
Escape, and the record found in the database, on SQLite and on a
PostgreSQL server of the test's own; a save refused because another clerk
changed the record, kept as a new record from the button the page offers;
the server killed mid-form and its draft resumed from the page after a
restart; logging in, a connection cut and
resumed while typing, logging out. The canvas after the typing equals
the screen `dvk run` headless draws for the same keys, and the page asks
nothing of any other server.

usage: browser_test.py DVK LIBRARY SOURCE_DIR
"""
import base64
import json
import os
import signal
import sqlite3
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve_support  # noqa: E402
from ws_client import FormClient, read_until_screen  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

dvk, library, source = sys.argv[1:4]
choices = os.path.join(source, "examples", "order.choices.json")
TODAY = "07-04-2026"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


def wait(driver, condition, what, timeout=30):
    WebDriverWait(driver, timeout, poll_frequency=0.02).until(lambda d: condition(d), message=what)


def applied(driver):
    return int(driver.execute_script("return document.body.dataset.applied || 0"))


def status(driver):
    return driver.find_element(By.ID, "status").text


# The keys typed into the order form, as the browser sends them and as a
# headless script writes them: the customer, the order number, the date
# left blank, paid, and two lines.
TYPING = [("type", "Acme Corp"), ("key", "Tab"), ("type", "1001"), ("key", "Tab"), ("key", "Tab"), ("type", "Y"),
          ("type", "Widget"), ("key", "Tab"), ("type", "2"), ("key", "Tab"), ("type", "5.50"), ("key", "Tab"),
          ("type", "Gadget"), ("key", "Tab"), ("type", "1"), ("key", "Tab"), ("type", "12"), ("key", "Tab")]
BROWSER_KEYS = {"Tab": Keys.TAB, "Enter": Keys.ENTER, "Escape": Keys.ESCAPE, "Up": Keys.UP}


def send(driver, steps):
    for kind, text in steps:
        ActionChains(driver).send_keys(text if kind == "type" else BROWSER_KEYS[text]).perform()


def headless_screen(folder, steps):
    """The screen `dvk run` draws headless after the steps, as a PNG."""
    script = os.path.join(folder, "typing.txt")
    shot = os.path.join(folder, "typed.png")
    with open(script, "w") as f:
        for kind, text in steps:
            f.write('type "%s"\n' % text if kind == "type" else "key %s\n" % text)
        f.write("shot %s\n" % shot)
    subprocess.run([dvk, "run", library, "ORDER", "--headless", "--script", script, "--choices", choices,
                    "--today", TODAY], check=True, capture_output=True)
    with open(shot, "rb") as f:
        return base64.b64encode(f.read()).decode()


# Pixels of the canvas that differ from the PNG; resolves in the page.
COMPARE = """
const [png, done] = arguments;
const img = new Image();
img.onload = () => {
  const c = document.createElement("canvas");
  c.width = img.width; c.height = img.height;
  const g = c.getContext("2d");
  g.drawImage(img, 0, 0);
  const want = g.getImageData(0, 0, img.width, img.height).data;
  const screen = document.getElementById("screen");
  if (screen.width !== img.width || screen.height !== img.height) { done(-1); return; }
  const have = screen.getContext("2d").getImageData(0, 0, img.width, img.height).data;
  let differ = 0;
  for (let i = 0; i < want.length; i += 4)
    if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) ++differ;
  done(differ);
};
img.src = "data:image/png;base64," + png;
"""


def type_and_compare(driver, folder, steps, typed=()):
    """Types the steps and checks that the canvas comes to show what dvk run
    headless shows for them after the steps `typed` before: also the sign
    that the server took them all. The cursor's blink only decides which of
    its two phases matches first."""
    expected = headless_screen(folder, list(typed) + steps)
    send(driver, steps)
    differ = []
    try:
        wait(driver, lambda d: differ.append(d.execute_async_script(COMPARE, expected)) or differ[-1] == 0,
             "never equal")
    except Exception:
        pass
    check(differ and differ[-1] == 0, "the canvas differs from dvk run's screen in %s pixels" % differ[-1:])


def click(driver, x, y):
    """A click at pixel (x, y) of the 640 x 350 screen, once the page has
    shown what the click before it changed."""
    canvas = driver.find_element(By.ID, "screen")
    before = applied(driver)
    size = canvas.size
    ActionChains(driver).move_to_element_with_offset(
        canvas, (x + 0.5) * size["width"] / 640 - size["width"] / 2,
        (y + 0.5) * size["height"] / 350 - size["height"] / 2).click().perform()
    wait(driver, lambda d: applied(d) > before, "the click at %d, %d changed nothing" % (x, y))


def open_order(driver, url):
    driver.get(url)
    driver.find_element(By.LINK_TEXT, "ORDER").click()
    wait(driver, lambda d: d.execute_script("return document.getElementById('screen').width") == 640 and
         applied(d) >= 2 and status(d) == "Connected", "the order form never showed")
    check(driver.execute_script("return document.activeElement.id") == "screen", "the canvas has no focus")


def fill_in_order(driver, url, folder):
    open_order(driver, url)
    type_and_compare(driver, folder, TYPING)

    # The carrier from its list by mouse: a press gives SHIPVIA the focus, a
    # second opens its list, a press on Sea, the fourth, and Enter takes it.
    click(driver, 150, 203)
    click(driver, 150, 203)
    click(driver, 220, 245)
    send(driver, [("key", "Enter")])
    click(driver, 35, 231)  # the gift-wrap box
    # Then by keyboard: a press gives SHIPVIA the focus, Enter opens its
    # list, Up twice is Rail, Enter takes it.
    click(driver, 150, 203)
    send(driver, [("key", "Enter"), ("key", "Up"), ("key", "Up"), ("key", "Enter")])
    send(driver, [("key", "Escape")])
    wait(driver, lambda d: d.execute_script("return document.body.dataset.ended") == "true", "the form never ended")
    check(status(driver).startswith("Saved as record 1"), "status after Escape: " + status(driver))

    resources = driver.execute_script("return performance.getEntriesByType('resource').map(e => e.name)")
    origin = urllib.parse.urlsplit(url)
    for r in resources:
        parts = urllib.parse.urlsplit(r)
        check(parts.scheme in ("data", "blob") or (parts.hostname, parts.port) == (origin.hostname, origin.port),
              "the page fetched %s from elsewhere" % r)
    html = driver.page_source
    check("http" not in html.replace(url, "").lower().replace("http-equiv", ""), "the page names another server")

    driver.find_element(By.LINK_TEXT, "Records").click()
    wait(driver, lambda d: "Acme Corp" in d.page_source, "the records list lacks the new record")


def conflict_saved_as_new(driver, url):
    """Record 1 open in the page while another clerk saves it: the page's
    save is refused naming who changed it, and the button beside the
    refusal keeps the page's values as a new record."""
    driver.get(url + "forms/ORDER/records/1")
    wait(driver, lambda d: applied(d) >= 2 and status(d) == "Connected", "record 1 never showed")
    other = FormClient(url, "/ws/forms/ORDER?record=1")
    read_until_screen(other)
    other.key(ord("B"), 0x30)
    other.key(27, 1)
    while True:
        opcode, payload = other.receive()
        if opcode == 1 and json.loads(payload)["type"] == "end":
            break
    other.close()
    send(driver, [("type", "Z"), ("key", "Escape")])
    wait(driver, lambda d: d.find_elements(By.ID, "save-as-new"), "no offer to save as a new record")
    check(status(driver).startswith("Not saved: record 1 of ORDER was changed by ") and
          " since it was opened." in status(driver), "the refusal: " + status(driver))
    driver.find_element(By.ID, "save-as-new").click()
    wait(driver, lambda d: d.execute_script("return document.body.dataset.ended") == "true",
         "saving as a new record never ended the form")
    check(status(driver).startswith("Saved as record 2"), "status after saving as new: " + status(driver))


def draft_after_kill(driver, folder):
    """The server killed while a clerk types: after a restart the form's
    page offers her draft, which opens with the fields she had left, and
    saving it removes it."""
    db = os.path.join(folder, "drafts.db")

    def drafts():
        with sqlite3.connect(db) as connection:
            if not connection.execute("SELECT 1 FROM sqlite_master WHERE name = 'dvx_drafts'").fetchall():
                return []
            return [bytes(r[0]) for r in connection.execute("SELECT record_bytes FROM dvx_drafts")]

    with serve_support.dvk_serve(dvk, library, "--db", db) as (server, url):
        open_order(driver, url)
        type_and_compare(driver, folder, [("type", "Killed Co"), ("key", "Tab"), ("type", "42")])
        wait(driver, lambda _: any(b"Killed Co" in d for d in drafts()), "no draft of the field left", 120)
        os.kill(server.pid, signal.SIGKILL)
        server.wait()
    with serve_support.dvk_serve(dvk, library, "--db", db) as (_, url):
        driver.get(url + "forms/ORDER")
        offers = driver.find_elements(By.CSS_SELECTOR, "#drafts a")
        check(len(offers) == 1 and offers[0].text.startswith("a new record, "),
              "the drafts offered: %r" % [o.text for o in offers])
        if offers:
            offers[0].click()
            wait(driver, lambda d: applied(d) >= 2 and status(d) == "Connected", "the draft never showed")
            # The field being typed is lost; the one left is there.
            type_and_compare(driver, folder, [("key", "Tab"), ("type", "43")], [("type", "Killed Co")])
            send(driver, [("key", "Escape")])
            wait(driver, lambda d: d.execute_script("return document.body.dataset.ended") == "true",
                 "the draft's form never ended")
            check(status(driver).startswith("Saved as record 1"), "saving the draft: " + status(driver))
        driver.get(url + "forms/ORDER")
        check(not driver.find_elements(By.ID, "drafts"), "a saved draft is still offered")
    rows = sqlite3.connect(db).execute('SELECT "CUSTOMER", "ORDERNO" FROM "ORDER"').fetchall()
    check(rows == [("Killed Co", 43)], "the draft's record: %r" % rows)
    check(drafts() == [], "the draft is left after saving")


def logged_in_and_resumed(driver, folder):
    """A clerk logs in, types, loses the connection, goes on typing as it
    comes back by itself, and saves; then logs out."""
    users = os.path.join(folder, "users")
    subprocess.run([dvk, "users", users, "add", "anna"], input="pass word\n", text=True, check=True,
                   capture_output=True)
    db = os.path.join(folder, "resumed.db")
    with serve_support.dvk_serve(dvk, library, "--db", db, "--users", users) as (server, url):
        driver.get(url + "forms/ORDER")
        check(driver.current_url.startswith(url + "login"), "not sent to log in: " + driver.current_url)
        for password, wanted in [("wrong", "Wrong name or password."), ("pass word", None)]:
            driver.find_element(By.ID, "name").send_keys("anna")
            driver.find_element(By.ID, "password").send_keys(password)
            driver.find_element(By.ID, "login").click()
            if wanted:
                wait(driver, lambda d: wanted in d.page_source, "a wrong password was not refused")
        wait(driver, lambda d: d.execute_script("return document.body.dataset.connected") == "true" and
             applied(d) >= 2, "the order form never showed after logging in")
        check(driver.current_url == url + "forms/ORDER", "logged in to " + driver.current_url)
        check(driver.get_cookie("dvk_session")["httpOnly"], "the session cookie is open to scripts")
        type_and_compare(driver, folder, [("type", "Resumed")])
        # The connection breaks; what is typed meanwhile waits for it.
        driver.execute_script("socket.close()")
        send(driver, [("type", " Co"), ("key", "Tab")])
        wait(driver, lambda d: d.execute_script("return document.body.dataset.connections") == "2" and
             d.execute_script("return document.body.dataset.connected") == "true", "the page never reconnected")
        type_and_compare(driver, folder, [("type", "77")], [("type", "Resumed Co"), ("key", "Tab")])
        send(driver, [("key", "Escape")])
        wait(driver, lambda d: d.execute_script("return document.body.dataset.ended") == "true",
             "the resumed form never ended")
        check(status(driver).startswith("Saved as record 1"), "status after resuming: " + status(driver))
        driver.get(url + "logout")
        driver.get(url)
        check(driver.current_url.startswith(url + "login"), "still logged in after logging out")
        check(sum("came back" in line for line in server.log) == 1, "reconnections: %r" % server.log)
    row = sqlite3.connect(db).execute('SELECT "CUSTOMER", "ORDERNO" FROM "ORDER" ORDER BY record_id').fetchall()
    check(row == [("Resumed Co", 77)], "the resumed record: %r" % row)


def main():
    driver = serve_support.chromium()
    try:
      try:
        with tempfile.TemporaryDirectory() as folder:
            db = os.path.join(folder, "orders.db")
            with serve_support.dvk_serve(dvk, library, "--db", db, "--choices", choices, "--today", TODAY) as (
                    server, url):
                fill_in_order(driver, url, folder)
                conflict_saved_as_new(driver, url)
                check(not any("came back" in line for line in server.log), "the page reconnected unasked")
            row = sqlite3.connect(db).execute(
                'SELECT "CUSTOMER", "ORDERNO", "QTY1", "PRICE1", "ITEM2", "SHIPVIA", "GIFT" FROM "ORDER"').fetchall()
            check(row[0] == ("Bcme Corp", 1001, 2, 5.5, "Gadget", "Rail", 1), "the SQLite record: %r" % row)
            check(row[1] == ("Zcme Corp", 1001, 2, 5.5, "Gadget", "Rail", 1), "the record saved as new: %r" % row)

            # SIGTERM finishes the open form: what was typed is saved.
            with serve_support.dvk_serve(dvk, library, "--db", db) as (server, url):
                open_order(driver, url)
                type_and_compare(driver, folder, [("type", "Stopped Inc")])
                server.terminate()
                check(server.wait(timeout=60) == 0, "dvk serve did not stop cleanly on SIGTERM")
            names = [r[0] for r in sqlite3.connect(db).execute('SELECT "CUSTOMER" FROM "ORDER" ORDER BY record_id')]
            check(names == ["Bcme Corp", "Zcme Corp", "Stopped Inc"], "records after SIGTERM: %r" % names)

            logged_in_and_resumed(driver, folder)
            draft_after_kill(driver, folder)

            with serve_support.postgres_server() as (pg, bin_dir):
                with serve_support.dvk_serve(dvk, library, "--db", pg, "--choices", choices) as (_, url):
                    open_order(driver, url)
                    send(driver, [("type", "Postgres Ltd"), ("key", "Escape")])
                    wait(driver, lambda d: d.execute_script("return document.body.dataset.ended") == "true",
                         "the form never ended on PostgreSQL")
                out = subprocess.run([bin_dir + "/psql", "-X", "-A", "-t", pg, "-c",
                                      'SELECT "CUSTOMER" FROM "ORDER"'], capture_output=True, text=True)
                check(out.stdout.strip() == "Postgres Ltd", "the PostgreSQL record: %r %r" % (out.stdout, out.stderr))
      except Exception:
        driver.save_screenshot(os.environ.get("DVX_FAILURE_SHOT", "/tmp/browser_failure.png"))
        raise
    finally:
        driver.quit()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
