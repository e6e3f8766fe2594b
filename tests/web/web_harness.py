#!/usr/bin/env python3
"""Runs the web build in headless Chromium and collects what the page hands back.

It serves the built page's folder on the loopback address, opens it in headless Chromium
(SwiftShader's WebGL) with a script of the desktop's headless language in the address, and
receives the page's messages in their order: log lines (POST /harness/log), screenshots as raw
RGBA (POST /harness/shot?name=..&width=..&height=..) and the end of the script
(POST /harness/done?status=N). Used by the browser tests and by hand:

  python3 tests/web/web_harness.py --site build-web/site --script "wait 2; shot a" --out /tmp/shots
"""

import argparse
import http.server
import os
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib
import struct


def chromium_binary():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError("no Chromium found (scripts/deps.sh installs Debian's chromium)")


def write_png(path, width, height, rgba, keep_alpha=False):
    """An 8-bit RGB(A) PNG with the standard library alone."""
    channels = 4 if keep_alpha else 3
    rows = bytearray()
    stride = width * 4
    for y in range(height):
        rows.append(0)
        row = rgba[y * stride:(y + 1) * stride]
        if keep_alpha:
            rows += row
        else:
            rgb = bytearray(width * 3)
            rgb[0::3] = row[0::4]
            rgb[1::3] = row[1::4]
            rgb[2::3] = row[2::4]
            rows += rgb

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if keep_alpha else 2, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


class Run:
    """What one page run handed back."""

    def __init__(self):
        self.lines = []
        self.shots = {}  # name -> (width, height, rgba bytes)
        self.status = None
        self.done = threading.Event()
        self.lock = threading.Lock()


class Harness:
    """Serves a site folder and the harness endpoints; one run at a time."""

    def __init__(self, site, extra_routes=None):
        self.site = os.path.abspath(site)
        self.run = None
        self.extra_routes = extra_routes or {}
        harness = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=harness.site, **kwargs)

            def log_message(self, *args):
                pass

            def end_headers(self):
                self.send_header("Cache-Control", "no-store")
                super().end_headers()

            def do_GET(self):
                path = urllib.parse.urlparse(self.path).path
                route = harness.extra_routes.get(path)
                if route:
                    route(self)
                    return
                super().do_GET()

            def do_POST(self):
                url = urllib.parse.urlparse(self.path)
                query = urllib.parse.parse_qs(url.query)
                length = int(self.headers.get("Content-Length", "0"))
                body = self.rfile.read(length) if length else b""
                run = harness.run
                if run is not None and url.path.startswith("/harness/"):
                    kind = url.path[len("/harness/"):]
                    with run.lock:
                        if kind == "log":
                            run.lines += [l for l in body.decode("utf-8", "replace").split("\n") if l]
                        elif kind == "shot":
                            run.shots[query["name"][0]] = (int(query["width"][0]), int(query["height"][0]), body)
                        elif kind == "done":
                            run.status = int(query.get("status", ["-1"])[0])
                            run.done.set()
                self.send_response(204)
                self.end_headers()

        class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
            daemon_threads = True
            allow_reuse_address = True

        self.server = Server(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()

    def url(self, params, page="index.html"):
        query = urllib.parse.urlencode(dict(params, harness="/harness/"), quote_via=urllib.parse.quote)
        return "http://127.0.0.1:%d/%s?%s" % (self.port, page, query)

    def run_page(self, params, window=(540, 960), timeout=240, profile=None, page="index.html", device_scale=None):
        """Opens the page with the given address parameters and waits for its script's end.
        profile: a browser profile folder kept by the caller (its storage outlives the run);
        page: another page of the site (or of extra_routes) to open;
        device_scale: the screen's device pixels per CSS pixel (a phone's 3, say)."""
        run = Run()
        self.run = run
        own_profile = profile is None
        if own_profile:
            profile = tempfile.mkdtemp(prefix="marovane-chromium-")
        command = [chromium_binary(), "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
                   "--enable-unsafe-swiftshader", "--disable-gpu-sandbox", "--no-first-run",
                   "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                   "--disable-backgrounding-occluded-windows", "--autoplay-policy=no-user-gesture-required",
                   "--user-data-dir=" + profile, "--window-size=%d,%d" % window]
        if device_scale:
            command.append("--force-device-scale-factor=%g" % device_scale)
        command.append(self.url(params, page))
        browser = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            finished = run.done.wait(timeout)
            if not finished:
                run.status = None
            # Lines and shots posted before "done" have all arrived: the page sends in order.
        finally:
            browser.terminate()
            try:
                browser.wait(10)
            except subprocess.TimeoutExpired:
                browser.kill()
                browser.wait()
            if own_profile:
                shutil.rmtree(profile, ignore_errors=True)
            self.run = None
        return run


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--surface", default="540x960", help="WxH, or 'viewport' to fit the window")
    parser.add_argument("--window", default=None, help="the browser window, WxH (default: the surface)")
    parser.add_argument("--device-scale", type=float, default=None)
    parser.add_argument("--param", action="append", default=[], help="NAME=VALUE for the page's address")
    parser.add_argument("--out", default=None, help="folder for the shots as PNG and the log")
    parser.add_argument("--timeout", type=float, default=240)
    args = parser.parse_args()
    params = {"script": args.script, "offline": "1"}
    if args.surface != "viewport":
        params["surface"] = args.surface
    for p in args.param:
        name, _, value = p.partition("=")
        params[name] = value
    window = args.window or (args.surface if args.surface != "viewport" else "540x960")
    width, height = (int(v) for v in window.split("x"))
    harness = Harness(args.site)
    started = time.time()
    run = harness.run_page(params, window=(width, height), timeout=args.timeout, device_scale=args.device_scale)
    harness.close()
    if args.out:
        os.makedirs(args.out, exist_ok=True)
        for name, (w, h, rgba) in run.shots.items():
            write_png(os.path.join(args.out, os.path.basename(name) + ("" if name.endswith(".png") else ".png")), w, h, rgba)
        with open(os.path.join(args.out, "log.txt"), "w") as f:
            f.write("\n".join(run.lines) + "\n")
    for line in run.lines:
        print(line)
    print("status %s, %d shots, %.1f s" % (run.status, len(run.shots), time.time() - started))
    return 0 if run.status == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
