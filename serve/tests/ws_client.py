"""A bare WebSocket client of the form protocol (docs/protocol.md), for the
benchmarks and load tests that open more sessions than a browser would:
the handshake, masked binary frames out, frames in; over TLS for an
https:// URL."""
import base64
import hashlib
import os
import socket
import ssl
import struct
import urllib.parse

GUID = b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11"


class FormClient:
    def __init__(self, url, path, headers=None, receive_buffer=None, tls=None):
        """`tls`, an ssl.SSLContext, is what an https:// URL is checked with."""
        parts = urllib.parse.urlsplit(url)
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        if receive_buffer:
            # Small, so that a client that does not read soon stops the server's writes.
            self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
        self.sock.connect((parts.hostname, parts.port))
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        if parts.scheme == "https":
            self.sock = (tls or ssl.create_default_context()).wrap_socket(self.sock, server_hostname=parts.hostname)
        key = base64.b64encode(os.urandom(16)).decode()
        headers = {"Origin": "%s://%s:%d" % (parts.scheme, parts.hostname, parts.port), **(headers or {})}
        extra = "".join("%s: %s\r\n" % h for h in headers.items())
        request = ("GET %s HTTP/1.1\r\nHost: %s:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n%s\r\n"
                   % (path, parts.hostname, parts.port, key, extra))
        self.sock.sendall(request.encode())
        self.buffer = b""
        while b"\r\n\r\n" not in self.buffer:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("closed during the handshake")
            self.buffer += chunk
        head, self.buffer = self.buffer.split(b"\r\n\r\n", 1)
        if not head.startswith(b"HTTP/1.1 101"):
            raise ConnectionError(head.decode(errors="replace"))
        accept = base64.b64encode(hashlib.sha1(key.encode() + GUID).digest())
        if accept not in head:
            raise ConnectionError("a wrong Sec-WebSocket-Accept")
        self.received = 0

    def send(self, payload, opcode=2):
        mask = os.urandom(4)
        header = bytes([0x80 | opcode])
        n = len(payload)
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def key(self, character, scan, shift=0):
        self.send(bytes([1, character, scan, shift]))

    def _need(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise ConnectionError("closed")
            self.buffer += chunk

    def receive(self):
        """One message: (opcode, payload)."""
        self._need(2)
        opcode = self.buffer[0] & 0x0F
        n = self.buffer[1] & 0x7F
        at = 2
        if n == 126:
            self._need(4)
            n = struct.unpack(">H", self.buffer[2:4])[0]
            at = 4
        elif n == 127:
            self._need(10)
            n = struct.unpack(">Q", self.buffer[2:10])[0]
            at = 10
        self._need(at + n)
        payload = self.buffer[at:at + n]
        self.buffer = self.buffer[at + n:]
        self.received += at + n
        return opcode, payload

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


def rows_of(payload):
    """How many rows a rows message carries."""
    runs = int.from_bytes(payload[1:3], "little")
    return sum(int.from_bytes(payload[5 + 4 * r:7 + 4 * r], "little") for r in range(runs))


def read_until_screen(client):
    """The messages up to the first whole screen's rows."""
    messages = []
    rows = 0
    while rows < 350:
        opcode, payload = client.receive()
        messages.append((opcode, payload))
        if opcode == 2 and payload[0] == 2:
            rows += rows_of(payload)
    return messages
