#!/usr/bin/env python3
"""A small promotion server for local runs and tests, bound to the loopback address only.

It answers the two scripts the game asks for and serves the banner picture:
  GET /getBannerURL.php?osid=1&aid=999   -> "<picture address>|<link address>"
  GET /getTweetURLKLT.php?osid=1&aid=1   -> "<iOS link>|<Android link>"
  GET /banner.png                        -> the banner picture

Each reply can be configured with a JSON file (--config), read again at every request, so a test
can change the replies between requests. Keys are the script or file names above; each value is
an object with any of:
  "body":   reply text (UTF-8), or "bodyHex": reply bytes in hexadecimal
  "status": HTTP status (default 200)
  "delay":  seconds to wait before answering
  "holdUntil": the path of a file; the reply waits until that file exists (two minutes at most)
  "drop":   true to close the connection without answering
The server prints "port N" on its first line of standard output once it listens.
Every reply allows any origin to read it, so that the web build's page, served from another
port, can ask it with the browser's fetch.
"""

import argparse
import http.server
import json
import os
import socketserver
import struct
import sys
import time
import urllib.parse
import zlib


def make_banner_png(width=960, height=200):
    """A plain banner picture (two pixels per point, 480 by 100 points): a dusk-blue band with
    a warm stripe, made with the standard library alone."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            t = y / (height - 1)
            stripe = abs(y - height * 0.62) < height * 0.06
            if stripe:
                r, g, b = 240, 170, 90
            else:
                r, g, b = int(40 + 50 * t), int(50 + 40 * t), int(110 + 60 * t)
            if x < 6 or x >= width - 6 or y < 6 or y >= height - 6:
                r, g, b = 250, 240, 220
            row += bytes((r, g, b))
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1 (0: any free port)")
    parser.add_argument("--config", help="JSON file with the replies, read at every request")
    parser.add_argument("--link", default="https://example.com/", help="address a banner tap opens")
    parser.add_argument("--banner-file", help="picture file to serve as the banner")
    args = parser.parse_args()

    banner_bytes = open(args.banner_file, "rb").read() if args.banner_file else make_banner_png()

    def defaults(port):
        base = "http://127.0.0.1:%d/" % port
        return {
            "getBannerURL.php": {"body": base + "banner.png|" + args.link},
            "getTweetURLKLT.php": {"body": "https://example.com/ios|https://example.com/android"},
            "banner.png": {"bodyHex": banner_bytes.hex()},
        }

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def end_headers(self):
            # The page is served from another origin; the game's requests are simple GETs, so
            # this one header is all the browser needs.
            self.send_header("Access-Control-Allow-Origin", "*")
            super().end_headers()

        def log_message(self, fmt, *values):
            sys.stderr.write("promo: " + (fmt % values) + "\n")

        def do_GET(self):
            name = urllib.parse.urlparse(self.path).path.lstrip("/")
            replies = defaults(self.server.server_address[1])
            if args.config and os.path.exists(args.config):
                try:
                    with open(args.config, encoding="utf-8") as f:
                        replies.update(json.load(f))
                except (OSError, ValueError) as e:
                    sys.stderr.write("promo: bad config: %s\n" % e)
            reply = replies.get(name)
            # Written once the reply is chosen, before any hold or delay: a test may change the
            # configuration from then on without changing this request's reply.
            sys.stderr.write("promo: arrived /%s\n" % name)
            sys.stderr.flush()
            if reply is None:
                self.send_error(404)
                return
            if reply.get("holdUntil"):
                deadline = time.monotonic() + 120.0
                while not os.path.exists(reply["holdUntil"]) and time.monotonic() < deadline:
                    time.sleep(0.01)
            if reply.get("delay"):
                time.sleep(min(float(reply["delay"]), 120.0))
            if reply.get("drop"):
                self.close_connection = True
                self.connection.shutdown(2)
                return
            if "bodyHex" in reply:
                body = bytes.fromhex(reply["bodyHex"])
            else:
                body = reply.get("body", "").encode("utf-8")
            self.send_response(int(reply.get("status", 200)))
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    server = Server(("127.0.0.1", args.port), Handler)
    print("port %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
