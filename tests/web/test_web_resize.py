#!/usr/bin/env python3
"""The canvas follows the viewport: the page runs in a frame that the test page resizes, as a
window is resized or a phone turned, and after each change the canvas keeps the visible height
chosen at start (the scenes' layouts stay valid), fits inside the new viewport, and has one
surface pixel per device pixel.

  test_web_resize.py --site build-web/site
"""

import argparse
import math
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_harness  # noqa: E402

# The frame's sizes in CSS pixels: the first one decides the visible height (854: 16:9).
SIZES = [(480, 854), (300, 700), (854, 480), (600, 1000)]

OUTER_PAGE = """<!doctype html><html><body style="margin:0;background:#222">
<iframe id="game" style="border:0;display:block;width:%dpx;height:%dpx" src="index.html?offline=1&scene=title"></iframe>
<script>
'use strict';
const sizes = %s;
const frame = document.getElementById('game');
const post = (path, body) => fetch('/harness/' + path, {method: 'POST', body});
// The canvas's drawing buffer and its size on the page, once they answer the frame's size.
function canvasState() {
  const w = frame.contentWindow;
  const c = w && w.document.getElementById('canvas');
  if (!c || !w.Module || !w.Module.calledRun || c.width === 0) return null;
  const r = c.getBoundingClientRect();
  return {inner: [w.innerWidth, w.innerHeight], pixels: [c.width, c.height], css: [r.width, r.height],
          ratio: w.devicePixelRatio};
}
function waitFor(test) {
  return new Promise((resolve) => {
    const poll = () => { const v = test(); if (v) resolve(v); else requestAnimationFrame(poll); };
    poll();
  });
}
(async () => {
  const lines = [];
  let last = null;
  for (const [width, height] of sizes) {
    frame.style.width = width + 'px';
    frame.style.height = height + 'px';
    // The game has laid out its first scene and then answered the new size.
    const state = await waitFor(() => {
      const s = canvasState();
      return s && s.inner[0] === width && s.inner[1] === height &&
             (last === null || s.pixels[0] !== last.pixels[0] || s.pixels[1] !== last.pixels[1]) ? s : null;
    });
    last = state;
    lines.push(['size', width, height, 'pixels', state.pixels[0], state.pixels[1], 'css', state.css[0], state.css[1],
                'ratio', state.ratio].join(' '));
  }
  await post('log', lines.join('\\n') + '\\n');
  await post('done?status=0', '');
})();
</script></body></html>"""


def visible_height(width_pixels, height_pixels):
    # The director's rounding: ceil(H / (W / 480)) in single precision.
    f = lambda v: struct.unpack("f", struct.pack("f", v))[0]
    return math.ceil(f(height_pixels / f(width_pixels / f(480.0))))


class WebResizeTest(unittest.TestCase):
    site = None

    def test_the_canvas_follows_the_viewport_and_keeps_the_visible_height(self):
        page = (OUTER_PAGE % (SIZES[0][0], SIZES[0][1], [list(s) for s in SIZES])).encode("utf-8")

        def serve(handler):
            handler.send_response(200)
            handler.send_header("Content-Type", "text/html; charset=utf-8")
            handler.send_header("Content-Length", str(len(page)))
            handler.end_headers()
            handler.wfile.write(page)

        harness = web_harness.Harness(self.site, extra_routes={"/resize.html": serve})
        try:
            run = harness.run_page({}, window=(1000, 1100), timeout=240, device_scale=2, page="resize.html")
        finally:
            harness.close()
        self.assertEqual(run.status, 0, "\n".join(run.lines))
        rows = [l.split() for l in run.lines if l.startswith("size ")]
        self.assertEqual(len(rows), len(SIZES), "\n".join(run.lines))
        for row in rows:
            width, height = int(row[1]), int(row[2])
            pixels = (int(row[4]), int(row[5]))
            css = (float(row[7]), float(row[8]))
            ratio = float(row[10])
            what = "a %dx%d viewport" % (width, height)
            self.assertEqual(visible_height(*pixels), 854, what)
            self.assertLessEqual(css[0], width + 0.01, what)
            self.assertLessEqual(css[1], height + 0.01, what)
            # One surface pixel per device pixel, and the viewport's limiting side taken.
            self.assertAlmostEqual(css[0] * ratio, pixels[0], delta=1.0, msg=what)
            self.assertAlmostEqual(css[1] * ratio, pixels[1], delta=1.0, msg=what)
            self.assertGreaterEqual(max(css[0] / width, css[1] / height), 0.99, what)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True)
    args, rest = parser.parse_known_args()
    WebResizeTest.site = os.path.abspath(args.site)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
