#!/usr/bin/env python3
"""A test collector: takes gzip-compressed batches of JSON lines by POST and appends every event to a file.

Usage: collector.py PORT OUTPUT. Serves on 127.0.0.1 only, until killed."""
import gzip
import http.server
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.headers.get("Content-Encoding") == "gzip":
            body = gzip.decompress(body)
        with open(sys.argv[2], "ab") as out:
            out.write(body if body.endswith(b"\n") or not body else body + b"\n")
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
