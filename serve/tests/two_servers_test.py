"""Two dvk serve processes on one PostgreSQL, the database their one shared
state: a record saved through either is listed by both, and when two
clerks change the same record, one through each server, the later save is
refused, naming who changed it, and the form goes on, its values then
saved as a new record. A page of records waiting on the database holds
up no session.

usage: two_servers_test.py DVK LIBRARY
"""
import json
import os
import subprocess
import sys
import threading
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve_support  # noqa: E402
from ws_client import FormClient  # noqa: E402

dvk, library = sys.argv[1:3]
failures = []
ESCAPE = (27, 1)


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


def open_form(url, record=0, draft=0):
    """A session of the order form (on a record or a draft), read up to the
    pointer that ends its first screen."""
    client = FormClient(url, "/ws/forms/ORDER" + ("?record=%d" % record if record else "")
                        + ("?draft=%d" % draft if draft else ""))
    while True:
        opcode, payload = client.receive()
        if opcode == 2 and payload[0] == 3:
            return client


def typed(client, text):
    """Each character typed, and the rows it changed come back."""
    for c in text.encode():
        client.key(c, 0)
        while True:
            opcode, payload = client.receive()
            if opcode == 2 and payload[0] == 2:
                break


def said(client, kind):
    """The text of the next JSON message of that type."""
    while True:
        opcode, payload = client.receive()
        if opcode == 1 and json.loads(payload)["type"] == kind:
            return json.loads(payload)["text"]


def listed(url):
    with urllib.request.urlopen(url + "forms/ORDER/records?format=json") as answer:
        return {r["id"]: r["fields"]["CUSTOMER"] for r in json.load(answer)}


def main():
    with serve_support.postgres_server() as (pg, bin_dir):
        with serve_support.dvk_serve(dvk, library, "--db", pg) as (_, one), \
                serve_support.dvk_serve(dvk, library, "--db", pg) as (_, two):
            first = open_form(one)
            first.send(bytes([6]))  # no refused save to keep as new: nothing happens
            typed(first, "Alpha")
            first.key(*ESCAPE)
            check(said(first, "end") == "Saved as record 1", "saving through the first server")
            check(listed(one) == {1: "Alpha"} and listed(two) == {1: "Alpha"},
                  "the record as the servers list it: %r, %r" % (listed(one), listed(two)))

            # Record 1 open on both servers; the one saved first wins.
            a, b = open_form(one, 1), open_form(two, 1)
            typed(a, "B")
            typed(b, "C")
            a.key(*ESCAPE)
            check(said(a, "end") == "Saved as record 1", "the first save of record 1")
            b.key(*ESCAPE)
            refusal = said(b, "status")
            check(refusal.startswith("Not saved: ") and "was changed by " in refusal and "since it was opened" in refusal,
                  "the later save: %r" % refusal)
            typed(b, "D")  # the form goes on with what was typed
            check(listed(two) == {1: "Blpha"}, "after the refused save: %r" % listed(two))
            # Trying again is refused again; the values are kept as a new record.
            b.key(*ESCAPE)
            check(said(b, "status") == refusal, "trying again")
            b.send(bytes([6]))
            check(said(b, "end") == "Saved as record 2", "saving as a new record")
            for url in (one, two):
                check(listed(url) == {1: "Blpha", 2: "CDpha"}, "saved as a new record: %r" % listed(url))
            listing_waits_alone(pg, bin_dir)
    return 1 if failures else 0


def listing_waits_alone(pg, bin_dir):
    """A page of records waiting on the database (its table locked by
    another program) holds up no session, even one on the same event loop."""
    with serve_support.dvk_serve(dvk, library, "--db", pg, "--threads", "1") as (_, url):
        client = open_form(url)
        client.sock.settimeout(60)  # a session held up fails the test, not hangs it
        locker = subprocess.Popen([bin_dir + "/psql", "-X", "-q", "-A", "-t", pg], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)
        try:
            locker.stdin.write('BEGIN; LOCK TABLE "ORDER" IN ACCESS EXCLUSIVE MODE; SELECT \'locked\';\n')
            locker.stdin.flush()
            check(locker.stdout.readline().strip() == "locked", "the table was not locked")
            got = []
            listing = threading.Thread(target=lambda: got.append(listed(url)))
            listing.start()
            waiting = lambda: subprocess.run(  # noqa: E731
                [bin_dir + "/psql", "-X", "-A", "-t", pg, "-c",
                 "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"],
                capture_output=True, text=True).stdout.strip() not in ("", "0")
            check(serve_support.wait_until(waiting), "the listing never waited for the lock")
            try:
                typed(client, "Q")
            except OSError as e:
                check(False, "the session was held up by the listing: %s" % e)
            check(listing.is_alive(), "the listing did not wait")
        finally:
            locker.stdin.write("COMMIT;\n")
            locker.stdin.close()
            locker.wait(timeout=60)
        listing.join(60)
        check(got == [{1: "Blpha", 2: "CDpha"}], "the listing once the lock went: %r" % got)


if __name__ == "__main__":
    sys.exit(main())
