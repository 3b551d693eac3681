#!/usr/bin/env python3
"""Serves the browser build's page on 127.0.0.1, compressed.

usage: serve.py SITE_DIR [--port N] [--quiet] [--log FILE]

Every file is sent as its precompressed copy beside it (FILE.br where the browser takes
Brotli, else FILE.gz), with its own type and a tag of its content, so a revisit that still has
it gets a bare "not modified" (the offline worker keeps the copies that count). --log writes
one line a request (path, status, bytes sent) for the benchmark. Prints the address it serves on.
"""
import argparse
import hashlib
import http.server
import os
import sys
import threading

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".png": "image/png",
         ".json": "application/json"}


class Handler(http.server.BaseHTTPRequestHandler):
    site = "."
    quiet = False
    log = None
    lock = threading.Lock()
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.send(body=True)

    def do_HEAD(self):
        self.send(body=False)

    def send(self, body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        name = os.path.normpath(path.lstrip("/"))
        full = os.path.join(self.site, name)
        if name.startswith("..") or not os.path.isfile(full):
            self.send_error(404)
            return
        accepts = self.headers.get("Accept-Encoding", "")
        encoding, served = None, full
        for enc, suffix in (("br", ".br"), ("gzip", ".gz")):
            if enc in accepts and os.path.isfile(full + suffix):
                encoding, served = enc, full + suffix
                break
        with open(served, "rb") as f:
            data = f.read()
        tag = '"%s"' % hashlib.sha256(data).hexdigest()[:20]
        fresh = tag in self.headers.get("If-None-Match", "")
        self.send_response(304 if fresh else 200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", tag)
        self.send_header("Vary", "Accept-Encoding")
        if fresh:
            self.send_header("Content-Length", "0")
            self.end_headers()
            self.note(path, 304, 0)
            return
        self.send_header("Content-Length", str(len(data)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if body:
            self.wfile.write(data)
        self.note(path, 200, len(data) if body else 0)

    def note(self, path, status, sent):
        if self.log:
            with self.lock, open(self.log, "a") as f:
                f.write("%s %d %d\n" % (path, status, sent))

    def log_message(self, fmt, *args):
        if not self.quiet:
            sys.stderr.write("serve: " + fmt % args + "\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--quiet", action="store_true")
    ap.add_argument("--log")
    args = ap.parse_args()
    Handler.site = os.path.abspath(args.site)
    Handler.quiet = args.quiet
    Handler.log = args.log
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print("LexiTiles is served at http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
