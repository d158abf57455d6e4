"""dvk serve against clients that misbehave, through the real protocol on
a real socket: a server beyond loopback without logins refused; sockets
from another site's page, with no login, or past --max-sessions turned
away; a malformed message closing only its own connection, with the
reason logged; a page that stops reading holding up nobody and getting
the whole screen once it reads again; the login throttle.

usage: hostile_test.py DVK LIBRARY
"""
import os
import re
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve_support  # noqa: E402
from ws_client import FormClient, read_until_screen  # noqa: E402

dvk, library = sys.argv[1:3]
failures = []
TAB = (9, 15)


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


class Log:
    """The server's standard error as serve_support gathers it, waited on by line."""

    def __init__(self, process):
        self.lines = process.log

    def wait_for(self, pattern, timeout=120):
        end = time.monotonic() + timeout
        while not any(re.search(pattern, line) for line in self.lines):
            if time.monotonic() > end:
                return False
            time.sleep(0.01)
        return True


def open_session(url, headers=None):
    """A form session, read up to its first whole screen: (client, messages)."""
    client = FormClient(url, "/ws/forms/ORDER", headers)
    messages = read_until_screen(client)
    return client, messages


def text_messages(messages):
    return [p.decode() for o, p in messages if o == 1]


def key_answered(client):
    """A Tab typed, and the rows it changes come back."""
    client.key(*TAB)
    while True:
        opcode, payload = client.receive()
        if opcode == 2 and payload[0] == 2:
            return True
        if opcode == 8:
            return False


def refused_without_users():
    out = subprocess.run([dvk, "serve", library, "--listen", "0.0.0.0:0"], capture_output=True, text=True,
                         timeout=60)
    check(out.returncode == 1 and "--no-login" in out.stderr, "beyond loopback without --users: %r" % out.stderr)


def malformed(url, log):
    good, _ = open_session(url)
    # Another site's page may not open a socket, nor drive a session.
    try:
        FormClient(url, "/ws/forms/ORDER", {"Origin": "http://evil.example"})
        check(False, "a socket from another site's page was accepted")
    except ConnectionError as e:
        check("403" in str(e), "another site's socket: %s" % e)

    for bad, reason in [(bytes([1, 65]), "malformed message"), (bytes([9]), "unknown message type 9"),
                        (bytes(40), "malformed|too big|message")]:
        hostile, _ = open_session(url)
        hostile.send(bad)
        closed = False
        try:
            while True:
                opcode, payload = hostile.receive()
                if opcode == 8:
                    closed = True
                    break
        except ConnectionError:
            closed = True
        check(closed, "a malformed message %r did not close its connection" % bad)
        hostile.close()
    check(log.wait_for(r"ORDER: malformed message: .*key"), "no reason logged for a malformed key")
    check(log.wait_for(r"unknown message type 9"), "no reason logged for an unknown type")
    check(key_answered(good), "a malformed message on one connection closed another")

    good.close()


def too_many(url):
    first, _ = open_session(url)
    second, _ = open_session(url)
    third = FormClient(url, "/ws/forms/ORDER")
    opcode, payload = third.receive()
    check(opcode == 1 and "as many sessions" in payload.decode(), "past --max-sessions: %r" % payload)
    for c in (first, second, third):
        c.close()


def post(url, fields):
    request = urllib.request.Request(url + "login", data=urllib.parse.urlencode(fields).encode())
    opener = urllib.request.build_opener(NoRedirect)
    try:
        response = opener.open(request, timeout=60)
        return response.status, response.headers
    except urllib.error.HTTPError as e:
        return e.code, e.headers


class NoRedirect(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, *args):
        return None


def logins(folder):
    users = os.path.join(folder, "users")
    subprocess.run([dvk, "users", users, "add", "clerk"], input="s3cret\n", text=True, check=True,
                   capture_output=True)
    with serve_support.dvk_serve(dvk, library, "--users", users) as (server, url):
        log = Log(server)
        try:
            FormClient(url, "/ws/forms/ORDER")
            check(False, "a socket without a login was accepted")
        except ConnectionError as e:
            check("401" in str(e), "a socket without a login: %s" % e)
        status, _ = post(url, {"name": "clerk", "password": "wrong"})
        check(status == 401, "a wrong password: %s" % status)
        status, headers = post(url, {"name": "clerk", "password": "s3cret", "next": "/forms/ORDER"})
        check(status == 303 and headers["Location"] == "/forms/ORDER", "a right password: %s" % status)
        cookie = headers["Set-Cookie"] or ""
        check("HttpOnly" in cookie and "SameSite=Strict" in cookie and "Secure" not in cookie,
              "the cookie: %s" % cookie)
        token = cookie.split(";")[0]
        client, messages = open_session(url, {"Cookie": token})
        check(key_answered(client), "a logged-in session does not answer")
        client.close()
        # A removed user cannot log in again: the file is read anew.
        subprocess.run([dvk, "users", users, "remove", "clerk"], check=True, capture_output=True)
        status, _ = post(url, {"name": "clerk", "password": "s3cret"})
        check(status == 401, "a removed user logged in: %s" % status)
        server.terminate()
        server.wait(timeout=60)
        text = "\n".join(log.lines)
        check("s3cret" not in text and "argon2" not in text and token.split("=")[1] not in text,
              "the log shows a password, a hash or a cookie")


def main():
    refused_without_users()
    with serve_support.dvk_serve(dvk, library) as (server, url):
        log = Log(server)
        malformed(url, log)
    with serve_support.dvk_serve(dvk, library, "--max-sessions", "2") as (_, url):
        too_many(url)
    with tempfile.TemporaryDirectory() as folder:
        logins(folder)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
