#!/usr/bin/env python3
"""The same scripts on the desktop's headless program and in headless Chromium give the same
pictures and the same log: logo to title through the opening of a first launch, a game with taps
to game over and the result screen, and the ending, at one visible height per run (640, 854 or
1040 points on a 540-pixel-wide surface).

Tolerance, per shot: the mean difference over all channels at most 3 levels of 255, and at most
1% of the pixels with a channel more than 48 levels apart. The two platforms draw the same
quads with the same filtering; what may differ is the rasterisation of moving text (the browser
and SDL's software stretcher round sub-pixel rows their own ways) and glyph antialiasing.

The log: every line of the game's own (game events, ad calls, requests, screenshots in their
places) in the same order; the platforms' own lines (tagged desktop:, web:, render:, page:) are left
out.

  test_web_shots.py --site build-web/site --desktop build/app/marovane --resources build/resources/ --height 854
"""

import argparse
import os
import subprocess
import sys
import tempfile
import unittest

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_harness  # noqa: E402

MAX_MEAN_DIFFERENCE = 3.0
MAX_FAR_PIXELS = 0.01
FAR_DIFFERENCE = 48
PLATFORM_TAGS = ("desktop:", "web:", "render:", "page:")

SURFACES = {640: (540, 720), 854: (540, 960), 1040: (540, 1170)}


def start_button_y(height):
    # The title's Start button: 20 + 22 points above the bottom strip, 96 points tall.
    return (0 if height <= 640 else 75) + 90


def scripts(height):
    """name -> (first scene or None, script)."""
    return {
        "first-launch": (None, "wait 1; shot logo; wait 4; shot opening-early; wait 30; shot opening-late; "
                               "wait 30; shot title; tap 240 %d; wait 2; shot explanation" % start_button_y(height)),
        "game": ("game", "wait 2; shot game-start; tap 120 400; wait 0.5; tap 360 400; wait 0.3; shot game-taps; "
                         "wait 6; shot result; tap 240 480; wait 2; shot result-tapped"),
        "ending": ("ending", "wait 2; shot ending-start; wait 8; shot ending-scroll; wait 15; shot ending-later; "
                             "wait 20; shot ending-last"),
    }


def shot_names(script):
    return [c.split()[1] for c in script.split(";") if c.split() and c.split()[0] == "shot"]


def game_lines(lines):
    out = []
    for line in lines:
        if len(line) > 11 and line[1:11] == "/marovane:":
            line = line[12:]
        if not line or line.startswith(PLATFORM_TAGS):
            continue
        if line.startswith("screenshot "):
            line = "screenshot " + os.path.splitext(os.path.basename(line.split(" ", 1)[1]))[0]
        out.append(line)
    return out


class WebShotsTest(unittest.TestCase):
    site = desktop = resources = None
    height = 854
    keep = None

    @classmethod
    def setUpClass(cls):
        cls.harness = web_harness.Harness(cls.site)
        cls.work = tempfile.mkdtemp(prefix="marovane-web-shots-")

    @classmethod
    def tearDownClass(cls):
        cls.harness.close()

    def run_desktop(self, name, scene, script, width, height):
        out = os.path.join(self.work, name, "desktop")
        os.makedirs(out, exist_ok=True)
        script = ";".join(c.replace("shot ", "shot %s/" % out, 1) if c.split() and c.split()[0] == "shot" else c
                          for c in script.split(";"))
        command = [self.desktop, "--headless", "--offline", "--no-java", "--surface", "%dx%d" % (width, height),
                   "--resources", self.resources, "--writable", os.path.join(out, "writable") + "/",
                   "--script", script]
        if scene:
            command += ["--scene", scene]
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=300)
        self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace")[-2000:])
        return out, result.stderr.decode("utf-8", "replace").splitlines()

    def compare(self, name, scene, script):
        width, height = SURFACES[self.height]
        desktop_dir, desktop_log = self.run_desktop(name, scene, script, width, height)
        params = {"script": script, "surface": "%dx%d" % (width, height), "offline": "1"}
        if scene:
            params["scene"] = scene
        run = self.harness.run_page(params, window=(width, height), timeout=300)
        self.assertEqual(run.status, 0, "the page's script did not end well:\n" + "\n".join(run.lines[-30:]))
        report = []
        for shot in shot_names(script):
            desktop = np.asarray(Image.open(os.path.join(desktop_dir, shot)).convert("RGB")).astype(np.int16)
            self.assertIn(shot, run.shots, "the page handed back no shot " + shot)
            w, h, rgba = run.shots[shot]
            web = np.frombuffer(rgba, dtype=np.uint8).reshape(h, w, 4)[:, :, :3].astype(np.int16)
            self.assertEqual(web.shape, desktop.shape, shot)
            difference = np.abs(web - desktop)
            mean = float(difference.mean())
            far = float((difference.max(axis=2) > FAR_DIFFERENCE).mean())
            report.append("%s/%s at %d: mean %.2f, %.3f%% far" % (name, shot, self.height, mean, far * 100))
            if self.keep:
                os.makedirs(self.keep, exist_ok=True)
                side = np.concatenate([desktop, web, np.minimum(difference * 4, 255)], axis=1).astype(np.uint8)
                Image.fromarray(side).save(os.path.join(self.keep, "%d-%s-%s.png" % (self.height, name, shot)))
            self.assertLessEqual(mean, MAX_MEAN_DIFFERENCE, report[-1])
            self.assertLessEqual(far, MAX_FAR_PIXELS, report[-1])
        print("\n".join(report))
        self.assertEqual(game_lines(run.lines), game_lines(desktop_log), "the log lines differ")

    def test_first_launch_through_the_opening_to_the_title(self):
        self.compare("first-launch", *scripts(self.height)["first-launch"])

    def test_game_to_game_over_and_the_result(self):
        self.compare("game", *scripts(self.height)["game"])

    def test_ending(self):
        self.compare("ending", *scripts(self.height)["ending"])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True)
    parser.add_argument("--desktop", required=True)
    parser.add_argument("--resources", required=True)
    parser.add_argument("--height", type=int, choices=sorted(SURFACES), default=854)
    parser.add_argument("--keep", help="folder for side-by-side pictures (desktop, web, difference)")
    args, rest = parser.parse_known_args()
    WebShotsTest.site = args.site
    WebShotsTest.desktop = os.path.abspath(args.desktop)
    WebShotsTest.resources = os.path.abspath(args.resources) + "/"
    WebShotsTest.height = args.height
    WebShotsTest.keep = args.keep
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
