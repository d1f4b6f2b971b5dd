#!/usr/bin/env python3
"""Serves a built page folder on the loopback interface, as a phone should get it:

- a file's brotli (.br) or gzip (.gz) copy, made by the build beside it, goes to a browser that accepts that
  encoding, with Content-Encoding set and Vary: Accept-Encoding;
- the MIME types browsers insist on (application/wasm for streaming compilation, the manifest's own);
- ETag with Cache-Control: no-cache, so a returning visitor asks once per file and gets 304 Not Modified
  while nothing changed. The page's service worker keeps the files for offline play.

    serve.py FOLDER [--port PORT]     (port 0 picks a free one; the first line printed names the address)
"""
import argparse
import hashlib
import http.server
import sys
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


class PageHandler(http.server.BaseHTTPRequestHandler):
    # Keep-alive: a page's files come over one connection, as from any ordinary server.
    protocol_version = "HTTP/1.1"
    root: Path
    _tags = {}

    def do_GET(self):
        self.respond(with_body=True)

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
    args = parser.parse_args()
    root = args.folder.resolve()
    if not (root / "index.html").is_file():
        sys.exit(f"serve.py: {args.folder} holds no index.html (build the page first)")
    handler = type("Handler", (PageHandler,), {"root": root})
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    server.verbose = not args.quiet
    print(f"Serving {args.folder} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
