"""What the server's browser tests and benchmarks share: a dvk serve of
their own, a PostgreSQL server of their own, headless Chromium, waiting
for a condition, and whether the server closed a connection."""
import contextlib
import glob
import os
import pwd
import re
import shutil
import socket
import ssl
import subprocess
import tempfile
import threading
import time

SKIP = 77


def skip(reason):
    print("SKIP: " + reason)
    raise SystemExit(SKIP)


@contextlib.contextmanager
def dvk_serve(dvk, library, *options):
    """Starts `dvk serve` on a free loopback port; yields (process, base URL).
    Waits for its ready line, not for a time; stops it on every way out."""
    process = subprocess.Popen([dvk, "serve", library, "--listen", "127.0.0.1:0", *options],
                               stderr=subprocess.PIPE, text=True)
    try:
        url = None
        for line in process.stderr:
            m = re.match(r"dvk serve: (https?://\S+/)$", line.strip())
            if m:
                url = m.group(1)
                break
        if url is None:
            raise AssertionError("dvk serve ended without listening (exit %s)" % process.wait())
        # The rest of its log is kept, so that the pipe never fills.
        process.log = []
        threading.Thread(target=lambda: process.log.extend(line.rstrip("\n") for line in process.stderr),
                         daemon=True).start()
        yield process, url
    finally:
        if process.poll() is None:
            process.terminate()
            process.wait(timeout=60)


def wait_until(condition, timeout=120):
    """Whether `condition()` comes true, asked every hundredth of a second;
    the bound is only there so that one that never comes fails the test
    instead of hanging it."""
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.01)
    return True


def closed_by_server(sock):
    """Whether the server closes the connection (nothing sent), waited for
    as long as the socket's timeout lets recv wait."""
    try:
        return sock.recv(1) == b""
    except (ConnectionResetError, ssl.SSLEOFError, ssl.SSLZeroReturnError):
        return True
    except socket.timeout:
        return False


@contextlib.contextmanager
def postgres_server(max_connections=100):
    """A PostgreSQL server in a scratch folder on a Unix socket, as an
    unprivileged user when run as root; yields its URL. Skips the test where
    no server is installed. Each form session holds a connection of its own."""
    bins = sorted(glob.glob("/usr/lib/postgresql/*/bin"), key=lambda p: [int(x) for x in re.findall(r"\d+", p)])
    if not bins or not os.access(bins[-1] + "/initdb", os.X_OK):
        skip("no PostgreSQL server under /usr/lib/postgresql/*/bin")
    bin_dir = bins[-1]
    folder = tempfile.mkdtemp(prefix="dvx-pg-")
    prefix = []
    if os.geteuid() == 0:
        user = "postgres"
        try:
            pwd.getpwnam(user)
        except KeyError:
            user = "nobody"
        shutil.chown(folder, user)
        prefix = ["runuser", "-u", user, "--", "env", "-C", folder]
    data = folder + "/data"
    try:
        subprocess.run(prefix + [bin_dir + "/initdb", "-D", data, "-A", "trust", "-U", "dvx", "-E", "UTF8",
                                 "--no-sync"], check=True, capture_output=True)
        subprocess.run(prefix + [bin_dir + "/pg_ctl", "-D", data, "-l", folder + "/server.log", "-w", "-o",
                                 "-c listen_addresses= -c unix_socket_directories=%s -c fsync=off -c max_connections=%d"
                                 % (folder, max_connections),
                                 "start"], check=True, capture_output=True)
        yield "postgresql:///postgres?host=%s&user=dvx" % folder, bin_dir
    finally:
        subprocess.run(prefix + [bin_dir + "/pg_ctl", "-D", data, "-m", "immediate", "-w", "stop"],
                       capture_output=True)
        shutil.rmtree(folder, ignore_errors=True)


def chromium():
    """Headless Chromium through chromedriver, found on PATH (or
    $CHROMIUM / $CHROMEDRIVER); skips the test where there is none."""
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
    except ImportError:
        skip("no python3-selenium")
    browser = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    driver = os.environ.get("CHROMEDRIVER") or shutil.which("chromedriver")
    if not browser or not driver:
        skip("no chromium and chromedriver")
    options = webdriver.ChromeOptions()
    options.binary_location = browser
    for a in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--window-size=1024,800"]:
        options.add_argument(a)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(driver), options=options)
