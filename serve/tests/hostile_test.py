"""dvk serve against clients that misbehave, through the real protocol on
a real socket: a server beyond loopback without logins refused; sockets
from another site's page, with no login, or past --max-sessions turned
away; a malformed message closing only its own connection, with the
reason logged; a page that stops reading holding up nobody and getting
the whole screen once it reads again; the login throttle; HTTP clients
that connect and stall closed after --request-timeout, and
--request-timeout's own checks.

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
from ws_client import FormClient, read_until_screen, rows_of  # noqa: E402

dvk, library = sys.argv[1:3]
failures = []
TAB = (9, 15)
BACKSPACE = (8, 14)
NOT_READING = r"ORDER: the page is not reading; it will get the whole screen when it does"
READS_AGAIN = r"ORDER: the page reads again"


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


class Log:
    """The server's standard error as serve_support gathers it, waited on by line."""

    def __init__(self, process):
        self.lines = process.log

    def count(self, pattern):
        return self.counts(pattern)[0]

    def counts(self, *patterns):
        """How many lines match each pattern, all in one look at the log."""
        lines = list(self.lines)
        return [sum(1 for line in lines if re.search(p, line)) for p in patterns]

    def wait_for(self, pattern, timeout=120, times=1):
        """Whether `times` lines match within `timeout` seconds."""
        return serve_support.wait_until(lambda: self.count(pattern) >= times, timeout)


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


def type_unread(client, pairs):
    """A letter and its Backspace, `pairs` times: each changes the first
    field, and each key is taken as it arrives, so the input queue never fills."""
    for _ in range(pairs):
        client.key(ord("a"), 0)
        client.key(*BACKSPACE)


def slow_session(url):
    """A session on a socket with a small receive buffer, read up to its
    first whole screen: (client, the screen's height)."""
    client = FormClient(url, "/ws/forms/ORDER", receive_buffer=4096)
    client.sock.settimeout(60)
    first = read_until_screen(client)
    return client, next(int.from_bytes(p[3:5], "little") for o, p in first if o == 2 and p[0] == 1)


def typed_unread(client, log, times):
    """Types without reading until the server has said `times` times in all
    that a page is not reading. A few hundred keys fill the socket's buffers
    and the queue; more follow while the server has not said so."""
    pairs = 0
    while True:
        type_unread(client, 500)
        pairs += 500
        if log.wait_for(NOT_READING, timeout=10, times=times) or pairs >= 4000:
            break
    check(log.count(NOT_READING) >= times, "overflow %d not logged after %d keys unread" % (times, 2 * pairs))


def not_reading(url, log, server):
    """A page that types on but stops reading: once its screens pile up the
    server drops them, says so once, and serves everyone else meanwhile;
    reading again, the page gets the whole screen and goes on."""
    # A thousand screens more make a dozen drops more, still one line. The
    # unknown message after them closes the session once they are taken.
    first, _ = slow_session(url)
    typed_unread(first, log, 1)
    type_unread(first, 500)
    first.send(bytes([7]))
    check(log.wait_for(r"ORDER: .*unknown message type 7"), "the message after the keys was not taken")
    check(log.count(NOT_READING) == 1, "not one line for one page not reading: %d" % log.count(NOT_READING))
    first.close()

    other, _ = open_session(url)
    slow, height = slow_session(url)
    before = log.counts(NOT_READING, READS_AGAIN)
    typed_unread(slow, log, before[0] + 1)
    check(key_answered(other), "a page that does not read held up another session")
    # Catching up: what was queued, then, after one more key, the whole
    # screen; the queue runs dry, and the server says so for each time the
    # page fell behind. Counted from one look at the log, so that a time
    # behind that begins after the look is told apart.
    slow.key(*TAB)
    whole = caught_up = False
    now = before
    end = time.monotonic() + 60
    try:
        while not (whole and caught_up) and time.monotonic() < end:
            opcode, payload = slow.receive()
            whole = whole or opcode == 2 and payload[0] == 2 and rows_of(payload) == height
            now = log.counts(NOT_READING, READS_AGAIN)
            caught_up = now[0] - before[0] == now[1] - before[1]
    except (ConnectionError, OSError) as e:
        check(False, "the page that did not read lost its connection: %s" % e)
    check(whole, "the page that did not read never got the whole screen (%d rows)" % height)
    check(caught_up, "the page's catching up is not logged: %s then %s" % (before, now))
    check(whole and key_answered(slow), "the page that did not read is not answered once it reads")
    # Caught up, the page may fall behind again, and is said to again.
    typed_unread(slow, log, now[0] + 1)
    check(log.count("sends faster") == 0, "the page's keys overran its input queue")
    check(server.poll() is None, "the server ended (exit %s)" % server.poll())
    for c in (slow, other):
        c.close()


def request_timeout(folder):
    """--request-timeout 1: a client that sends half a request head, and one
    that sends nothing, are closed, and the server answers others meanwhile;
    a login held by its throttle past the timeout still gets its answer."""
    users = os.path.join(folder, "users")
    subprocess.run([dvk, "users", users, "add", "clerk"], input="s3cret\n", text=True, check=True,
                   capture_output=True)
    with serve_support.dvk_serve(dvk, library, "--request-timeout", "1", "--users", users) as (_, url):
        parts = urllib.parse.urlsplit(url)
        stalled = {"half a request head": b"GET /login HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept:", "nothing": b""}
        sockets = {}
        for what, sent in stalled.items():
            sockets[what] = socket.create_connection((parts.hostname, parts.port), timeout=60)
            sockets[what].sendall(sent)
        with urllib.request.urlopen(url + "login", timeout=60) as response:
            check(response.status == 200, "a request beside stalled ones: %s" % response.status)
        for what, sock in sockets.items():
            check(serve_support.closed_by_server(sock), "a client that sent %s was not closed" % what)
            sock.close()
        # The waits double from half a second: the fourth try waits 2 s,
        # past the timeout, before its password is even checked.
        statuses = [post(url, {"name": "clerk", "password": "wrong"})[0] for _ in range(4)]
        check(statuses == [401] * 4, "throttled logins past the request timeout: %s" % statuses)


def bad_request_timeouts():
    for value in ["0", "-1", "1.5", "soon", "", "86401"]:
        out = subprocess.run([dvk, "serve", library, "--listen", "127.0.0.1:0", "--request-timeout", value],
                             capture_output=True, text=True, timeout=60)
        check(out.returncode != 0 and "--request-timeout" in out.stderr,
              "--request-timeout %r: exit %d, %r" % (value, out.returncode, out.stderr))


def too_many(url):
    first, _ = open_session(url)
    second, _ = open_session(url)
    third = FormClient(url, "/ws/forms/ORDER")
    opcode, payload = third.receive()
    check(opcode == 1 and "as many sessions" in payload.decode(), "past --max-sessions: %r" % payload)
    for c in (first, second, third):
        c.close()


def post(url, fields):
    """A login posted: (status, headers), or (the error, None) when no answer came."""
    request = urllib.request.Request(url + "login", data=urllib.parse.urlencode(fields).encode())
    opener = urllib.request.build_opener(NoRedirect)
    try:
        response = opener.open(request, timeout=60)
        return response.status, response.headers
    except urllib.error.HTTPError as e:
        return e.code, e.headers
    except (urllib.error.URLError, ConnectionError) as e:
        return str(e), None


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
    bad_request_timeouts()
    with serve_support.dvk_serve(dvk, library) as (server, url):
        log = Log(server)
        malformed(url, log)
        not_reading(url, log, server)
    with serve_support.dvk_serve(dvk, library, "--max-sessions", "2") as (_, url):
        too_many(url)
    with tempfile.TemporaryDirectory() as folder:
        logins(folder)
    with tempfile.TemporaryDirectory() as folder:
        request_timeout(folder)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
