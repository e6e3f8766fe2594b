#!/usr/bin/env python3
"""The browser decodes every picture of the resource folder to exactly the RGBA bytes that the
desktop's decoder gives (straight alpha, no colour conversion): the page hands back a SHA-256 of
each picture's pixels, compared here with the pixels Pillow decodes from the same file (which
agree with libpng's for these 8-bit files).

  test_web_pictures.py --site build-web/site
"""

import argparse
import hashlib
import os
import sys
import unittest

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_harness  # noqa: E402


class WebPicturesTest(unittest.TestCase):
    site = None

    def test_every_picture_decodes_to_the_desktops_bytes(self):
        harness = web_harness.Harness(self.site)
        try:
            run = harness.run_page({"picturecheck": "1"}, timeout=240)
        finally:
            harness.close()
        self.assertEqual(run.status, 0, "\n".join(run.lines[-20:]))
        seen = {}
        for line in run.lines:
            parts = line.split(" ")
            if parts[0] == "picture":
                seen[parts[1]] = parts[2:]
        resources = os.path.join(self.site, "resources")
        with open(os.path.join(resources, "manifest.tsv"), encoding="utf-8") as f:
            pictures = [l.split("\t")[0] for l in f if l.strip() and not l.startswith("#") and
                        l.split("\t")[0].lower().endswith((".png", ".jpg", ".jpeg"))]
        self.assertTrue(pictures)
        wrong = []
        for path in pictures:
            if path not in seen:
                wrong.append(path + ": not decoded by the page")
                continue
            with Image.open(os.path.join(resources, path)) as image:
                rgba = image.convert("RGBA")
                expected = ["%dx%d" % rgba.size, hashlib.sha256(rgba.tobytes()).hexdigest()]
            if seen[path] != expected:
                wrong.append("%s: page %s, desktop %s" % (path, " ".join(seen[path]), " ".join(expected)))
        self.assertEqual(wrong, [], "pictures that decode differently:\n" + "\n".join(wrong))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True)
    args, rest = parser.parse_known_args()
    WebPicturesTest.site = os.path.abspath(args.site)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
