#!/usr/bin/env python3
"""A module repository for the tests: serves ROOT over HTTP on a free port
of 127.0.0.1 and prints the port. MODE "normal" serves the files; "cut"
sends only half of every file under modules/ (with the whole length
announced) and closes the connection; "slow" sends every file under
modules/ in pieces of 16 KiB a quarter of a second apart (a download long
enough to be cancelled); "nonsense" answers every request with a page that
is no module repository."""
import http.server
import os
import socketserver
import sys
import time

root, mode = sys.argv[1], sys.argv[2]
os.chdir(root)


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        if mode == "nonsense":
            body = b"<html><body>Nothing to see here {{{ \x00\xff</body></html>"
            self.send_response(200)
            self.send_header("Content-Type", "application/x-gzip")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        path = self.translate_path(self.path)
        if mode in ("cut", "slow") and "/modules/" in self.path and os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            if mode == "cut":
                self.wfile.write(data[: len(data) // 2])
                self.wfile.flush()
            else:
                try:
                    for at in range(0, len(data), 16384):
                        self.wfile.write(data[at : at + 16384])
                        self.wfile.flush()
                        time.sleep(0.25)
                except (BrokenPipeError, ConnectionResetError):
                    pass
            self.close_connection = True
            return
        super().do_GET()


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


with Server(("127.0.0.1", 0), Handler) as server:
    print(server.server_address[1], flush=True)
    server.serve_forever()
