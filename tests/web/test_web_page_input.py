#!/usr/bin/env python3
"""The page's own input reaches the game as the desktop's window delivers it: two fingers that
touch and lift together are one batch each time, at the design points under them (the inverse
of drawing through the canvas's place on the page); a mouse click is one touch; hiding the page
sends the game to the background and showing it brings it back; a drawing context the browser
takes away and gives back draws the same picture again. The page plays the player's and the
browser's part (?inputcheck) and the program logs each batch (--log-input).

  test_web_page_input.py --site build-web/site
"""

import argparse
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_harness  # noqa: E402

SURFACE = (540, 960)


def design_point(fx, fy):
    # The surface's height in design points (480 wide); y grows upwards from the bottom edge.
    height = SURFACE[1] * 480.0 / SURFACE[0]
    return (fx * 480.0, (1.0 - fy) * height)


class WebPageInputTest(unittest.TestCase):
    site = None

    def test_touches_mouse_visibility_and_a_lost_context(self):
        harness = web_harness.Harness(self.site)
        try:
            run = harness.run_page({"inputcheck": "1", "loginput": "1", "offline": "1", "scene": "title",
                                    "surface": "%dx%d" % SURFACE}, timeout=240)
        finally:
            harness.close()
        self.assertEqual(run.status, 0, "\n".join(run.lines[-20:]))
        batches = []
        for line in run.lines:
            m = re.match(r"web: input (\w+)((?: -?\d+@[-\d.]+,[-\d.]+)+)$", line)
            if m:
                points = [tuple(float(v) for v in p.split("@")[1].split(",")) for p in m.group(2).split()]
                ids = [int(p.split("@")[0]) for p in m.group(2).split()]
                batches.append((m.group(1), ids, points))
        self.assertEqual([(b[0], len(b[1])) for b in batches],
                         [("began", 2), ("ended", 2), ("began", 1), ("ended", 1)], "\n".join(run.lines))
        fingers = [design_point(0.25, 0.5), design_point(0.75, 0.5)]
        for phase, ids, points in batches[:2]:
            self.assertEqual(len(set(ids)), 2, "two fingers, two touch ids")
            for got, want in zip(points, fingers):
                self.assertAlmostEqual(got[0], want[0], delta=1.0, msg=phase)
                self.assertAlmostEqual(got[1], want[1], delta=1.0, msg=phase)
        self.assertEqual(batches[0][1], batches[1][1], "a finger keeps its id from touch to lift")
        click = design_point(0.5, 0.25)
        for phase, ids, points in batches[2:]:
            self.assertAlmostEqual(points[0][0], click[0], delta=1.0, msg=phase)
            self.assertAlmostEqual(points[0][1], click[1], delta=1.0, msg=phase)
        hidden = [i for i, l in enumerate(run.lines) if l.startswith("web: the page is hidden")]
        shown = [i for i, l in enumerate(run.lines) if l.startswith("web: the page is shown again")]
        self.assertEqual(len(hidden), 1, "\n".join(run.lines))
        self.assertEqual(len(shown), 1, "\n".join(run.lines))
        self.assertLess(hidden[0], shown[0])
        before = [l.split("centre ")[1] for l in run.lines if l.startswith("page: before, centre ")]
        after = [l.split("centre ")[1] for l in run.lines if l.startswith("page: context ")]
        self.assertEqual(len(before), 1, "\n".join(run.lines))
        self.assertNotEqual(before[0], "0,0,0", "the title's centre is not black")
        self.assertIn("page: context back, centre " + before[0], run.lines, "the same picture after the context came back")
        self.assertTrue(any(l.startswith("render: the WebGL context came back") for l in run.lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True)
    args, rest = parser.parse_known_args()
    WebPageInputTest.site = os.path.abspath(args.site)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
