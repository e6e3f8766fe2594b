#!/usr/bin/env python3
"""The web build's figures beside their targets, measured in headless Chromium on loopback.
A benchmark, not a test: it prints "target met" or "TARGET MISSED" and always exits 0 once it ran.

  python3 bench/web_bench.py [--site build/web/site] [--desktop build/app/marovane]
                             [--resources build/resources/] [--minutes 10]

- download: every byte the page fetches from the server before and while it plays, by kind
  (code, pictures, sounds, font, data); target at most 12 MB.
- navigation to the title's first frame: from the start of the navigation (the page's time
  origin) to the first frame of the title, drawn (a scripted run's first frame, with --scene
  title: the page loads and decodes everything first); target at most 4 s.
- frames per second of the scripted ten-minute run (36,000 frames: a tap every 24 frames, in turn
  on Start, both halves of the game, fly again and the review window's "no"; the script travels
  in the page's address, which the harness's server takes up to 64 KiB), drawn at 540 x 960,
  in the page and in the desktop program's headless mode one after the other; target: the page
  at least half the desktop's.
- the page's memory through that run: the wasm heap at its end (it only grows) and the peak
  resident memory of the page's renderer process and of the GPU process (which holds the
  textures); target at most 256 MB for the wasm heap and the decoded pictures.
"""

import argparse
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))

import web_harness  # noqa: E402

MB = 1e6
SURFACE = (540, 960)
VISIBLE_HEIGHT = 480.0 * SURFACE[1] / SURFACE[0]


def verdict(ok):
    return "target met" if ok else "TARGET MISSED"


def kind_of(path):
    if path.endswith((".js", ".wasm", ".html")):
        return "code"
    if path.endswith((".png", ".jpg")):
        return "pictures"
    if path.endswith((".ogg", ".mp3")):
        return "sounds"
    if path.endswith((".ttf", ".TTC", ".woff2")):
        return "font"
    return "data"


class ServedBytes:
    """Counts the bytes of every file the harness's server sends, by path."""

    def __init__(self):
        self.by_path = {}
        self.lock = threading.Lock()
        original = http.server.SimpleHTTPRequestHandler.copyfile
        counter = self

        def copyfile(handler, source, outputfile):
            start = source.tell()
            original(handler, source, outputfile)
            with counter.lock:
                path = handler.path.split("?")[0]
                counter.by_path[path] = counter.by_path.get(path, 0) + source.tell() - start

        http.server.SimpleHTTPRequestHandler.copyfile = copyfile

    def reset(self):
        with self.lock:
            self.by_path = {}


def probes(run):
    out = {}
    for line in run.lines:
        if line.startswith("probe "):
            _, name, state = line.split(" ", 2)
            out[name] = json.loads(state)
    return out


def ten_minute_script(minutes, shot_prefix=""):
    points = [(240, 170), (120, 400), (360, 400), (368, 175), (240, VISIBLE_HEIGHT / 2)]
    frames = int(minutes * 60 * 60)
    taps = []
    for k in range(frames // 24):
        x, y = points[k % len(points)]
        taps.append("tap %d %d;frames 24" % (x, y))
    return "frames 1;shot %sstart;%s;shot %send" % (shot_prefix, ";".join(taps), shot_prefix), frames // 24 * 24


def chromium_peaks():
    """Peak resident memory (VmHWM) of the running Chromium's renderer and GPU processes, in MB."""
    peaks = {"renderer": 0, "gpu": 0}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                # Chromium rewrites its process title: the arguments may be parted by spaces.
                cmd = f.read().replace(b"\0", b" ").split()
            if not cmd or b"chrom" not in os.path.basename(cmd[0]):
                continue
            kind = next((a.split(b"=", 1)[1].decode() for a in cmd if a.startswith(b"--type=")), "")
            key = "renderer" if kind == "renderer" else "gpu" if kind == "gpu-process" else None
            if not key:
                continue
            with open("/proc/%s/status" % pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peaks[key] = max(peaks[key], int(line.split()[1]) * 1024 / MB)
        except OSError:
            continue
    return peaks


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--site", default=os.path.join(ROOT, "build", "web", "site"))
    ap.add_argument("--desktop", default=os.path.join(ROOT, "build", "app", "marovane"))
    ap.add_argument("--resources", default=os.path.join(ROOT, "build", "resources") + "/")
    ap.add_argument("--minutes", type=float, default=10.0)
    args = ap.parse_args()

    served = ServedBytes()
    harness = web_harness.Harness(args.site)
    common = {"surface": "%dx%d" % SURFACE, "probe": "1", "seed": "7", "offline": "1"}

    # Download and navigation: a fresh profile, the title's first frame.
    run = harness.run_page(dict(common, scene="title", script="frames 1; shot first"), window=SURFACE)
    first = probes(run).get("first")
    by_kind = {}
    for path, size in served.by_path.items():
        if path.startswith("/harness/"):
            continue
        by_kind[kind_of(path)] = by_kind.get(kind_of(path), 0) + size
    total = sum(by_kind.values())
    print("download: %.2f MB (target at most 12 MB, %s): %s" % (
        total / MB, verdict(total <= 12 * MB),
        ", ".join("%s %.2f MB" % (k, v / MB) for k, v in sorted(by_kind.items()))))
    if first:
        seconds = first["now"] / 1000.0
        print("navigation to the title's first frame: %.2f s (target at most 4 s, %s)" % (seconds, verdict(seconds <= 4)))
    else:
        print("navigation to the title's first frame: no figure (the run said %s)" % run.status)

    # The ten-minute run in the page, the renderer's memory sampled while it runs.
    script, frames = ten_minute_script(args.minutes)
    peaks = {"renderer": 0, "gpu": 0}
    stop = threading.Event()

    def sample():
        while not stop.wait(0.5):
            for k, v in chromium_peaks().items():
                peaks[k] = max(peaks[k], v)

    sampler = threading.Thread(target=sample, daemon=True)
    sampler.start()
    run = harness.run_page(dict(common, script=script), window=SURFACE, timeout=3600)
    stop.set()
    sampler.join()
    harness.close()
    state = probes(run)
    web_fps = None
    if "start" in state and "end" in state:
        web_fps = frames / ((state["end"]["now"] - state["start"]["now"]) / 1000.0)

    # The same script in the desktop program's headless mode, drawn off-screen at the same size.
    with tempfile.TemporaryDirectory() as out:
        desktop_script, _ = ten_minute_script(args.minutes, shot_prefix=out + "/")
        desktop_script = desktop_script.replace("shot %s/start;" % out, "shot %s/start.png;" % out).replace(
            "shot %s/end" % out, "shot %s/end.png" % out)
        env = dict(os.environ, MAROVANE_RESOURCE_DIR=args.resources)
        with tempfile.TemporaryDirectory() as writable:
            subprocess.run([args.desktop, "--headless", "--surface", "%dx%d" % SURFACE, "--seed", "7",
                            "--writable", writable, "--offline", "--script", desktop_script],
                           env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        try:
            native_seconds = os.path.getmtime(out + "/end.png") - os.path.getmtime(out + "/start.png")
            native_fps = frames / native_seconds
        except OSError:
            native_fps = None
    if web_fps and native_fps:
        print("ten-minute run: %.0f frames per second in the page, %.0f on the desktop: %.2f of it "
              "(target at least 0.5, %s)" % (web_fps, native_fps, web_fps / native_fps,
                                             verdict(web_fps >= native_fps / 2)))
    else:
        print("ten-minute run: no figure (page %s, desktop %s)" % (web_fps, native_fps))
    if "end" in state:
        heap = state["end"]["wasmHeap"] / MB
        print("page memory through the run: wasm heap %.0f MB (target at most 256 MB with the decoded "
              "pictures, %s); peak resident memory of the renderer process %.0f MB, of the GPU process %.0f MB"
              % (heap, verdict(heap <= 256), peaks["renderer"], peaks["gpu"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
