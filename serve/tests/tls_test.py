"""dvk serve over TLS, with a self-signed certificate made for the test:
the list of forms over https://, a form's first screen over wss://, the
login cookie marked Secure, plain HTTP not answered, a missing,
unreadable or mismatched certificate or key refused naming its file, and
clients that connect and stall closed after --request-timeout.

usage: tls_test.py DVK LIBRARY
"""
import os
import socket
import ssl
import subprocess
import sys
import tempfile
import urllib.error
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve_support  # noqa: E402
from ws_client import FormClient, read_until_screen  # noqa: E402

dvk, library = sys.argv[1:3]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


def make_key_pair(folder, name):
    cert, key = os.path.join(folder, name + ".crt"), os.path.join(folder, name + ".key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                    "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"], check=True, capture_output=True)
    return cert, key


def refusals(folder, cert, key, other_key):
    garbage = os.path.join(folder, "garbage.pem")
    with open(garbage, "w") as f:
        f.write("not a certificate\n")
    missing = os.path.join(folder, "missing.pem")
    cases = [
        ("a missing certificate", ["--tls-cert", missing, "--tls-key", key], missing),
        ("a certificate that is no PEM", ["--tls-cert", garbage, "--tls-key", key], garbage),
        ("a missing key", ["--tls-cert", cert, "--tls-key", missing], missing),
        ("a key of another certificate", ["--tls-cert", cert, "--tls-key", other_key], other_key),
        ("a certificate without its key", ["--tls-cert", cert], "--tls-key"),
    ]
    for what, options, named in cases:
        out = subprocess.run([dvk, "serve", library, "--listen", "127.0.0.1:0", *options], capture_output=True,
                             text=True, timeout=60)
        check(out.returncode == 1 and named in out.stderr, "%s: exit %d, %r" % (what, out.returncode, out.stderr))


def login(url, trusted):
    request = urllib.request.Request(url + "login", data=urllib.parse.urlencode(
        {"name": "clerk", "password": "s3cret", "next": "/"}).encode())

    class NoRedirect(urllib.request.HTTPRedirectHandler):
        def redirect_request(self, *args):
            return None

    opener = urllib.request.build_opener(NoRedirect, urllib.request.HTTPSHandler(context=trusted))
    try:
        response = opener.open(request, timeout=60)
        return response.status, response.headers
    except urllib.error.HTTPError as e:
        return e.code, e.headers


def main():
    with tempfile.TemporaryDirectory() as folder:
        cert, key = make_key_pair(folder, "server")
        _, other_key = make_key_pair(folder, "other")
        refusals(folder, cert, key, other_key)
        trusted = ssl.create_default_context(cafile=cert)
        with serve_support.dvk_serve(dvk, library, "--tls-cert", cert, "--tls-key", key) as (_, url):
            check(url.startswith("https://127.0.0.1:"), "the ready line: %s" % url)
            with urllib.request.urlopen(url, context=trusted, timeout=60) as response:
                body = response.read().decode()
                check(response.status == 200 and "ORDER" in body, "GET / over https: %s" % response.status)
            client = FormClient(url, "/ws/forms/ORDER", tls=trusted)
            # The hello (text), then the rows of the whole first screen.
            messages = read_until_screen(client)
            check(messages[0][0] == 1, "wss: the first message is not the hello")
            client.close()
            # The port speaks TLS only: a plain request gets no HTTP answer.
            parts = urllib.parse.urlsplit(url)
            with socket.create_connection((parts.hostname, parts.port), timeout=60) as plain:
                plain.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n\r\n")
                answer = b""
                while chunk := plain.recv(4096):
                    answer += chunk
                check(not answer.startswith(b"HTTP/"), "plain HTTP was answered: %r" % answer[:40])
        users = os.path.join(folder, "users")
        subprocess.run([dvk, "users", users, "add", "clerk"], input="s3cret\n", text=True, check=True,
                       capture_output=True)
        with serve_support.dvk_serve(dvk, library, "--users", users, "--tls-cert", cert, "--tls-key", key) as (
                _, url):
            status, headers = login(url, trusted)
            cookie = headers["Set-Cookie"] or ""
            check(status == 303 and "; Secure" in cookie, "the login cookie: %s %s" % (status, cookie))
            client = FormClient(url, "/ws/forms/ORDER", {"Cookie": cookie.split(";")[0]}, tls=trusted)
            read_until_screen(client)
            client.close()
        # A client that never begins its handshake, and one that ends it but
        # sends no request, are closed after --request-timeout.
        with serve_support.dvk_serve(dvk, library, "--tls-cert", cert, "--tls-key", key, "--request-timeout",
                                     "1") as (_, url):
            address = urllib.parse.urlsplit(url).hostname, urllib.parse.urlsplit(url).port
            silent = socket.create_connection(address, timeout=60)
            shaken = trusted.wrap_socket(socket.create_connection(address, timeout=60), server_hostname=address[0])
            for what, sock in [("before its handshake", silent), ("after its handshake", shaken)]:
                check(serve_support.closed_by_server(sock), "a TLS client silent %s was not closed" % what)
                sock.close()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
