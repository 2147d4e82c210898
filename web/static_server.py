#!/usr/bin/env python3
"""Serves the built page's folder on this machine, as a static host should:

    static_server.py FOLDER [--port N] [--bind ADDRESS]

- .wasm as application/wasm, the manifest as application/manifest+json;
- the .br or .gz copy web/finish_site.py made, with its Content-Encoding,
  when the browser accepts it (Vary: Accept-Encoding);
- Cache-Control: no-cache, so a new build is seen at the next visit (the
  page asks for its files with their content hash on the address anyway).
The browser test (tests/web/browser_test.py) serves the page with it too."""

import argparse
import functools
import http.server
import os
import threading

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
    ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".png": "image/png",
    ".json": "application/json", ".svg": "image/svg+xml", ".txt": "text/plain; charset=utf-8",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    quiet = True

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) or not os.path.isfile(path):
            return super().send_head()
        kind = TYPES.get(os.path.splitext(path)[1], "application/octet-stream")
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        encoding, chosen = None, path
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                encoding, chosen = name, path + suffix
                break
        f = open(chosen, "rb")
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(size))
        self.send_header("Cache-Control", "no-cache")
        if any(os.path.isfile(path + suffix) for _, suffix in ENCODINGS):
            self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        return f


def start(folder, port=0, bind="127.0.0.1", handler=Handler):
    """A server on a thread of its own; returns it (server_address has the port)."""
    server = http.server.ThreadingHTTPServer((bind, port), functools.partial(handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("folder")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--bind", default="127.0.0.1")
    args = ap.parse_args()
    Handler.quiet = False
    server = http.server.ThreadingHTTPServer((args.bind, args.port),
                                             functools.partial(Handler, directory=args.folder))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
