#!/usr/bin/env python3
"""Serves a built page folder on the loopback interface, as a phone should get it:

- a file's brotli (.br) or gzip (.gz) copy, made by the build beside it, goes to a browser that accepts that
  encoding, with Content-Encoding set and Vary: Accept-Encoding;
- the MIME types browsers insist on (application/wasm for streaming compilation, the manifest's own);
- ETag with Cache-Control: no-cache, so a returning visitor asks once per file and gets 304 Not Modified
  while nothing changed. The page's service worker keeps the files for offline play.

    serve.py FOLDER [--port PORT] [--watch ASSETS]
        (port 0 picks a free one; the first line printed names the address)

With --watch (the development page): every file saved under ASSETS is pushed, whole, to each page connected
to the WebSocket at /dev/content, as one binary message: its path under ASSETS, a zero byte, its bytes. The
page writes it into its own assets folder and reloads it as `candy --watch` does. Only pages of this server
(by their Origin) may connect.
"""
import argparse
import hashlib
import http.server
import os
import sys
import threading
import time
import urllib.parse
from pathlib import Path

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
}
# Best first: brotli is the smaller of the two.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    accepted = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        quality = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if name and quality > 0:
            accepted.add(name.lower())
    return accepted


class ContentPush:
    """Looks at the files under a folder every tenth of a second and pushes each one saved since to every
    connected page. A file caught half written is pushed again once its writing ends (its time or size
    changes again), and the page keeps its last good content meanwhile."""

    INTERVAL = 0.1
    # A file larger than this is not content a person saves by hand; it is not pushed.
    MAX_BYTES = 32 * 1024 * 1024

    def __init__(self, folder):
        self.folder = folder
        self.pages = set()
        self.lock = threading.Lock()
        self.seen = self.scan()
        threading.Thread(target=self.run, daemon=True).start()

    def scan(self):
        found = {}
        for at, folders, files in os.walk(self.folder):
            folders[:] = [f for f in folders if not f.startswith(".")]
            for name in files:
                # Editors' temporary and backup files are not content.
                if name.startswith(".") or name.endswith(("~", ".swp", ".tmp")):
                    continue
                path = Path(at) / name
                try:
                    stat = path.stat()
                except OSError:
                    continue
                found[path.relative_to(self.folder).as_posix()] = (stat.st_mtime_ns, stat.st_size)
        return found

    def run(self):
        while True:
            time.sleep(self.INTERVAL)
            now = self.scan()
            saved = [path for path, stamp in now.items() if self.seen.get(path) != stamp]
            self.seen = now
            for path in saved:
                try:
                    data = (self.folder / path).read_bytes()
                except OSError:
                    continue
                if len(data) <= self.MAX_BYTES:
                    self.push(path.encode("utf-8") + b"\0" + data)

    def push(self, message):
        with self.lock:
            pages = list(self.pages)
        for page in pages:
            if not page.send(message):
                with self.lock:
                    self.pages.discard(page)


class PageSocket:
    """One page's WebSocket (RFC 6455 through Debian's wsproto): messages out, pings answered."""

    def __init__(self, connection, protocol):
        self.connection = connection
        self.protocol = protocol
        self.lock = threading.Lock()

    def send(self, message):
        from wsproto.events import BytesMessage
        return self.write(BytesMessage(data=message))

    def write(self, event):
        try:
            with self.lock:
                self.connection.sendall(self.protocol.send(event))
            return True
        except Exception:
            return False

    def serve(self):
        """Reads until the page goes away."""
        from wsproto.events import CloseConnection, Ping
        while True:
            try:
                data = self.connection.recv(4096)
            except OSError:
                return
            if not data:
                return
            self.protocol.receive_data(data)
            for event in self.protocol.events():
                if isinstance(event, Ping):
                    self.write(event.response())
                elif isinstance(event, CloseConnection):
                    self.write(event.response())
                    return


class PageHandler(http.server.BaseHTTPRequestHandler):
    # Keep-alive: a page's files come over one connection, as from any ordinary server.
    protocol_version = "HTTP/1.1"
    root: Path
    _tags = {}

    def do_GET(self):
        if urllib.parse.urlsplit(self.path).path == "/dev/content" and self.server.content is not None:
            self.push_content()
            return
        self.respond(with_body=True)

    def push_content(self):
        from wsproto import ConnectionType, WSConnection
        from wsproto.events import AcceptConnection, RejectConnection, Request
        own = f"http://{self.headers.get('Host', '')}"
        if self.headers.get("Origin") != own or self.headers.get("Upgrade", "").lower() != "websocket":
            self.send_error(403, "Only this server's pages may follow its content")
            return
        protocol = WSConnection(ConnectionType.SERVER)
        lines = [self.requestline] + [f"{key}: {value}" for key, value in self.headers.items()]
        protocol.receive_data(("\r\n".join(lines) + "\r\n\r\n").encode("latin-1"))
        if not any(isinstance(event, Request) for event in protocol.events()):
            self.connection.sendall(protocol.send(RejectConnection()))
            return
        self.connection.sendall(protocol.send(AcceptConnection()))
        page = PageSocket(self.connection, protocol)
        with self.server.content.lock:
            self.server.content.pages.add(page)
        try:
            page.serve()
        finally:
            with self.server.content.lock:
                self.server.content.pages.discard(page)
            self.close_connection = True

    def do_HEAD(self):
        self.respond(with_body=False)

    def resolve(self):
        """The page file the request names, or None: nothing outside the folder, no compressed copy by name."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        relative = path.lstrip("/")
        if path.endswith("/"):
            relative += "index.html"
        parts = Path(relative).parts
        if any(part in ("..", ".") for part in parts) or "\x00" in relative:
            return None
        file = (self.root / relative).resolve()
        if not file.is_relative_to(self.root) or not file.is_file() or file.suffix in (".gz", ".br"):
            return None
        return file

    def tag(self, file):
        stat = file.stat()
        key = (file, stat.st_mtime_ns, stat.st_size)
        if key not in self._tags:
            self._tags[key] = '"' + hashlib.sha256(file.read_bytes()).hexdigest()[:24] + '"'
        return self._tags[key]

    def respond(self, with_body):
        file = self.resolve()
        if file is None:
            self.send_error(404, "Not Found")
            return
        sent, encoding = file, None
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            copy = file.with_name(file.name + suffix)
            if name in accepted and copy.is_file():
                sent, encoding = copy, name
                break
        etag = self.tag(sent)
        headers = {
            "Content-Type": TYPES.get(file.suffix, "application/octet-stream"),
            "Cache-Control": "no-cache",
            "ETag": etag,
            "Vary": "Accept-Encoding",
        }
        if encoding:
            headers["Content-Encoding"] = encoding
        if etag in (t.strip() for t in self.headers.get("If-None-Match", "").split(",")):
            self.send_response(304)
            for key, value in headers.items():
                if key != "Content-Type":
                    self.send_header(key, value)
            self.end_headers()
            return
        body = sent.read_bytes()
        self.send_response(200)
        for key, value in headers.items():
            self.send_header(key, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description="Serves a built page folder on 127.0.0.1.")
    parser.add_argument("folder", type=Path)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    parser.add_argument("--watch", type=Path, metavar="ASSETS",
                        help="push every file saved under ASSETS to the connected development pages")
    args = parser.parse_args()
    root = args.folder.resolve()
    if not (root / "index.html").is_file():
        sys.exit(f"serve.py: {args.folder} holds no index.html (build the page first)")
    handler = type("Handler", (PageHandler,), {"root": root})
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    server.verbose = not args.quiet
    server.content = None
    if args.watch is not None:
        if not args.watch.is_dir():
            sys.exit(f"serve.py: --watch {args.watch} is not a folder")
        server.content = ContentPush(args.watch.resolve())
    print(f"Serving {args.folder} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
