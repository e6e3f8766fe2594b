#!/usr/bin/env python3
"""The web platform's services in headless Chromium: settings that outlive the page, the
promotion banner from the stand-in server, the share call reaching the page, a page in the
background pausing the game and its music, and bad replies that show nothing and hold nothing up.

Each case is a scripted run of the page (tests/web/web_harness.py) with probe=1, so that every
shot comes with the services' state as the page saw it ("probe NAME {json}" log lines).

  python3 tests/web/services_test.py --site build-web/site [-k NAME]
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import web_harness  # noqa: E402

SITE = None

SURFACE = (540, 960)  # 480 points wide: 1.125 pixels per point
VISIBLE_HEIGHT = 480.0 * SURFACE[1] / SURFACE[0]
# Design points from the top left at this height: the title's sound switch and share button
# (under the promotion band) and the middle of that band.
SOUND_SWITCH = (56, 158)
TITLE_SHARE = (260, 158)
BANNER = (240, 50)
# The stand-in's banner: its warm stripe, 62 of its 100 points down, centred on the band.
BANNER_STRIPE_RGB = (240, 170, 90)


def at(point):
    """A script's "X Y" for a point given from the top left (scripts count from the bottom left)."""
    return "%g %g" % (point[0], round(VISIBLE_HEIGHT - point[1], 2))


class PromoServer:
    """tools/promo_server.py on a free port, with a reply configuration of the test's."""

    def __init__(self, config=None):
        self.folder = tempfile.mkdtemp(prefix="marovane-promo-")
        self.config = os.path.join(self.folder, "config.json")
        with open(self.config, "w") as f:
            json.dump(config or {}, f)
        self.err = open(os.path.join(self.folder, "stderr.txt"), "w")
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(ROOT, "tools", "promo_server.py"), "--port", "0", "--config", self.config],
            stdout=subprocess.PIPE, stderr=self.err, text=True)
        first = self.process.stdout.readline().split()
        self.port = int(first[1])
        self.base = "http://127.0.0.1:%d/" % self.port

    def arrivals(self):
        self.err.flush()
        with open(os.path.join(self.folder, "stderr.txt")) as f:
            return [line.split()[-1] for line in f if line.startswith("promo: arrived")]

    def close(self):
        self.process.terminate()
        self.process.wait(10)
        self.process.stdout.close()
        self.err.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def probes(run):
    """The services' state at each shot, by shot name."""
    out = {}
    for line in run.lines:
        if line.startswith("probe "):
            _, name, state = line.split(" ", 2)
            out[name] = json.loads(state)
    return out


def pixel(run, shot, x_points, y_points_from_top):
    width, height, rgba = run.shots[shot]
    scale = width / 480.0
    x, y = int(x_points * scale), int(y_points_from_top * scale)
    i = (y * width + x) * 4
    return tuple(rgba[i:i + 3])


def near(a, b, tolerance=24):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


class WebServicesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.harness = web_harness.Harness(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.harness.close()

    def run_page(self, script, timeout=120, **params):
        page = {"script": script, "surface": "%dx%d" % SURFACE, "probe": "1", "seed": "7"}
        page.update({k: v for k, v in params.items() if k not in ("profile", "page")})
        started = time.monotonic()
        run = self.harness.run_page(page, window=SURFACE, timeout=timeout, profile=params.get("profile"),
                                    page=params.get("page", "index.html"))
        run.seconds = time.monotonic() - started
        self.assertEqual(run.status, 0, "the page's script did not end well:\n" + "\n".join(run.lines[-30:]))
        return run

    # Settings across a reload, in one browser: a page of the test's (same origin) runs the game
    # once in a frame without reporting, or seeds the kept value itself, and once the value it
    # waits for is kept, loads the game's page in its own place; that second page reports.
    SEQUENCE_PAGE = b"""<!doctype html><body style="margin:0"><script>
const p = new URLSearchParams(location.search);
const key = 'marovane/settings.txt';
const next = () => location.replace('index.html?' + p.get('second'));
if (p.has('seed')) {
  localStorage.setItem(key, p.get('seed'));
  next();
} else {
  const frame = document.createElement('iframe');
  frame.style.cssText = 'width:540px;height:960px;border:0';
  frame.src = 'index.html?' + p.get('first');
  document.body.appendChild(frame);
  const poll = setInterval(() => {
    const kept = localStorage.getItem(key);
    if (kept && kept.includes(p.get('until'))) { clearInterval(poll); next(); }
  }, 20);
}
</script>"""

    def serve_sequence(self, handler):
        body = self.SEQUENCE_PAGE
        handler.send_response(200)
        handler.send_header("Content-Type", "text/html")
        handler.send_header("Content-Length", str(len(body)))
        handler.end_headers()
        handler.wfile.write(body)

    def run_sequence(self, second_script, first_script=None, until=None, seed=None):
        import urllib.parse
        quote = lambda d: urllib.parse.urlencode(d, quote_via=urllib.parse.quote)
        common = {"surface": "%dx%d" % SURFACE, "probe": "1", "seed": "7", "scene": "title", "offline": "1"}
        params = {"second": quote(dict(common, script=second_script, harness="/harness/"))}
        if seed is not None:
            params["seed"] = seed
        else:
            # The first page reports nowhere: its messages go to a path the harness does not keep.
            params["first"] = quote(dict(common, script=first_script, harness="/elsewhere/"))
            params["until"] = until
        self.harness.extra_routes["/sequence.html"] = self.serve_sequence
        try:
            run = self.harness.run_page(params, window=SURFACE, timeout=120, page="sequence.html")
        finally:
            self.harness.extra_routes.pop("/sequence.html", None)
        self.assertEqual(run.status, 0, "the page's script did not end well:\n" + "\n".join(run.lines[-30:]))
        return run

    def test_settings_survive_a_reload(self):
        first = self.run_page("wait 1; shot on; tap %s; wait 1; shot off" % at(SOUND_SWITCH), scene="title",
                              offline="1")
        state = probes(first)
        self.assertEqual(state["on"]["audio"]["music"], "sound/title.ogg")
        self.assertEqual(state["on"]["audio"]["musicState"], "playing")
        self.assertEqual(state["off"]["audio"]["musicState"], "stopped")
        kept = state["off"]["keptSettings"]
        self.assertIsNotNone(kept)
        self.assertTrue(kept.startswith("marovane-settings 1\n"), kept)
        self.assertIn("SOUNDFLG=1\n", kept)

        # The same taps, then the page loaded again: the switch is still off, so no music starts.
        again = self.run_sequence("wait 1; shot again", first_script="wait 1; tap %s; wait 5" % at(SOUND_SWITCH),
                                  until="SOUNDFLG=1\n")
        state = probes(again)["again"]
        self.assertEqual(state["audio"].get("music", ""), "")
        self.assertEqual(state["keptSettings"], kept)
        self.assertEqual(pixel(again, "again", *SOUND_SWITCH), pixel(first, "off", *SOUND_SWITCH))

    def test_a_damaged_kept_value_reads_as_defaults_with_a_log_line(self):
        damaged = self.run_sequence("wait 1; shot damaged; tap %s; wait 1; shot repaired" % at(SOUND_SWITCH),
                                    seed="marovane-settings 1\nSOUNDFLG=1\nchec")
        state = probes(damaged)
        self.assertEqual(state["damaged"]["audio"]["music"], "sound/title.ogg")
        self.assertEqual(len([l for l in damaged.lines if "is damaged; using defaults" in l]), 1, damaged.lines)
        # The next flush replaces the damaged value with a whole file.
        self.assertIn("SOUNDFLG=1\n", state["repaired"]["keptSettings"])
        self.assertIn("\nchecksum ", state["repaired"]["keptSettings"])

    # A scripted run draws its frames faster than the clock, while the banner's exchanges and its
    # decoding take the browser's own time: the banner is looked for in a shot every three
    # seconds of the game's over half a minute (a good reply shows well inside that), with a tap on
    # the band after each. Bad replies must show nothing over the same half minute.
    BANNER_WATCH = "; ".join("wait 3; shot w%02d; tap %s" % (k, at(BANNER)) for k in range(10)) + "; wait 0.5"

    def banner_shown(self, run):
        return [near(pixel(run, "w%02d" % k, 240, 62), BANNER_STRIPE_RGB) for k in range(10)]

    def test_banner_from_the_stand_in_server_and_its_link_in_a_new_tab(self):
        server = PromoServer()
        try:
            run = self.run_page(self.BANNER_WATCH, scene="title", promo=server.base)
            shown = self.banner_shown(run)
            self.assertIn(True, shown)
            first = shown.index(True)
            self.assertEqual(shown[first:], [True] * (len(shown) - first), "the banner went away")
            self.assertIn("/getBannerURL.php", server.arrivals())
            self.assertIn("/banner.png", server.arrivals())
            # Every tap on a shown banner opens its link in a new tab, and only those.
            opened = probes(run)["w09"]["openedUrls"]
            self.assertEqual(opened, ["https://example.com/"] * (len(shown) - first - 1))
        finally:
            server.close()

    def test_a_banner_link_that_is_no_web_address_is_refused(self):
        # The link comes from outside: a script address must not run in the game's page.
        server = PromoServer()
        try:
            with open(server.config, "w") as f:
                json.dump({"getBannerURL.php": {"body": server.base + "banner.png|javascript:alert(1)"}}, f)
            run = self.run_page(self.BANNER_WATCH, scene="title", promo=server.base)
            shown = self.banner_shown(run)
            self.assertIn(True, shown)
            self.assertEqual(probes(run)["w09"]["openedUrls"], [])
            refused = [l for l in run.lines if l.startswith("links: refused javascript:alert(1)")]
            # One line for each tap on the shown banner, the one after the last shot included.
            self.assertEqual(len(refused), len(shown) - shown.index(True), run.lines)
        finally:
            server.close()

    def test_share_reaches_the_page_with_the_text_and_the_picture(self):
        run = self.run_page("wait 1; tap %s; wait 2; shot shared" % at(TITLE_SHARE), scene="title", offline="1")
        state = probes(run)["shared"]
        self.assertEqual(len(state["shares"]), 1, state)
        share = state["shares"][0]
        self.assertTrue(share["text"].startswith("全てがうまくいかない人生。\n"), share["text"])
        self.assertGreater(share["pictureBytes"], 10000)
        self.assertTrue(share["pictureName"].endswith(".png"), share)
        self.assertEqual((share["pictureWidth"], share["pictureHeight"]), (1200, 630))
        # Headless Chromium has no share sheet: the page's panel holds the text and the picture.
        if share["via"] == "panel":
            self.assertEqual(state["panel"]["text"], share["text"])
            self.assertTrue(state["panel"]["picture"].startswith("blob:"), state["panel"])
            self.assertEqual(state["panel"]["save"], share["pictureName"])

    def test_a_page_in_the_background_pauses_the_game_and_its_music(self):
        run = self.run_page("wait 1; shot playing; background; wait 0.5; shot hidden1; wait 1; shot hidden2; "
                            "foreground; wait 1; shot back", scene="title", offline="1")
        state = probes(run)
        self.assertEqual(state["playing"]["audio"]["musicState"], "playing")
        for name in ("hidden1", "hidden2"):
            self.assertEqual(state[name]["audio"]["musicState"], "paused", name)
            self.assertFalse(state[name]["audio"]["musicSounding"], name)
        # The title's pulsing button stands still while the page is away.
        self.assertEqual(run.shots["hidden1"][2], run.shots["hidden2"][2])
        self.assertEqual(state["back"]["audio"]["musicState"], "playing")
        self.assertTrue(state["back"]["audio"]["musicSounding"])

    def test_the_second_encoding_plays_where_ogg_is_not_taken(self):
        # The MP3 comes from the server in the browser's own time: looked for over half a minute.
        script = "; ".join("wait 3; shot m%02d" % k for k in range(10))
        run = self.run_page(script, scene="title", offline="1", audio="mp3")
        states = [probes(run)["m%02d" % k]["audio"] for k in range(10)]
        self.assertTrue(all(a["secondEncoding"] and a["music"] == "sound/title.ogg" for a in states), states[0])
        sounding = [a["musicSounding"] for a in states]
        self.assertIn(True, sounding)
        first = sounding.index(True)
        self.assertEqual(sounding[first:], [True] * (10 - first))
        self.assertEqual([l for l in run.lines if l.startswith("audio: cannot load")], [])

    def test_bad_replies_show_nothing_and_hold_nothing_up(self):
        huge_png = bytes.fromhex("89504e470d0a1a0a0000000d49484452") + (4096).to_bytes(4, "big") * 2 + \
            bytes.fromhex("0806000000") + b"\0" * 64
        cases = [
            ("separators", {"getBannerURL.php": {"body": "|" * (8 << 20)}}, "/getBannerURL.php"),
            ("4096 square picture", {"banner.png": {"bodyHex": huge_png.hex()}}, "/banner.png"),
            ("no answer", {"getBannerURL.php": {"holdUntil": "/nonexistent/never"},
                           "getTweetURLKLT.php": {"holdUntil": "/nonexistent/never"}}, "/getBannerURL.php"),
        ]
        for name, config, reached in cases:
            with self.subTest(name):
                server = PromoServer(config)
                try:
                    # The script's end is the proof that no frame waited on the server.
                    run = self.run_page(self.BANNER_WATCH, scene="title", promo=server.base, timeout=90)
                    self.assertEqual(self.banner_shown(run), [False] * 10)
                    self.assertIn(reached, server.arrivals())
                    self.assertEqual(probes(run)["w09"]["openedUrls"], [])
                finally:
                    server.close()


def main():
    global SITE
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    args, rest = parser.parse_known_args()
    SITE = args.site
    if not os.path.exists(os.path.join(SITE, "marovane.wasm")):
        sys.exit("no web build in %s (scripts/web-build.sh makes it)" % SITE)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
