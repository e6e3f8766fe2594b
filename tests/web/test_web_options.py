#!/usr/bin/env python3
"""The page's options are read as strictly as the desktop program's: a seed or a surface size
that is not whole decimal digits in range is refused with one line naming it, and the program
ends with status 2 before any scene runs; the largest values are taken.

  test_web_options.py --site build-web/site
"""

import argparse
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_harness  # noqa: E402

REFUSED = [
    ({"seed": "abc"}, "web: bad seed abc"),
    ({"seed": "12abc"}, "web: bad seed 12abc"),
    ({"seed": "-1"}, "web: bad seed -1"),
    ({"seed": "18446744073709551616"}, "web: bad seed 18446744073709551616"),
    ({"surface": "4294967836x960"}, "web: bad surface size 4294967836x960"),
    ({"surface": "540x960x2"}, "web: bad surface size 540x960x2"),
    ({"surface": "0x960"}, "web: bad surface size 0x960"),
    ({"surface": "540x4097"}, "web: bad surface size 540x4097"),
]


class WebOptionsTest(unittest.TestCase):
    site = None

    @classmethod
    def setUpClass(cls):
        cls.harness = web_harness.Harness(cls.site)

    @classmethod
    def tearDownClass(cls):
        cls.harness.close()

    def test_bad_numbers_are_refused(self):
        for params, line in REFUSED:
            with self.subTest(params=params):
                run = self.harness.run_page(dict(params, offline="1", scene="title", script="frames 1"), timeout=240)
                self.assertEqual(run.status, 2, "\n".join(run.lines[-20:]))
                self.assertTrue(any(line in l for l in run.lines), "\n".join(run.lines[-20:]))

    def test_the_largest_values_are_taken(self):
        run = self.harness.run_page({"seed": "18446744073709551615", "surface": "540x960", "offline": "1",
                                     "scene": "title", "script": "frames 1"}, timeout=240)
        self.assertEqual(run.status, 0, "\n".join(run.lines[-20:]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True)
    args, rest = parser.parse_known_args()
    WebOptionsTest.site = os.path.abspath(args.site)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
