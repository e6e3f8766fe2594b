#!/usr/bin/env python3
"""Builds the program's icon for the desktop's icon theme from the hero's own head.

    python3 assets/icons.py --out <icon folder> --work <scratch folder>

Writes <out>/hicolor/scalable/apps/marovane.svg and, rasterised by rsvg-convert,
<out>/hicolor/NxN/apps/marovane.png at every size the freedesktop icon theme's hicolor folders
use for applications. The picture is the hero's head, drawn by the same code as every picture of
him, on a dawn tile with a puff at his side: the game as it starts, in one look.
"""
import argparse
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))

from style import *  # noqa: E402,F401
import hero  # noqa: E402

NAME = "marovane"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
BOX = 64  # the SVG's user units: one tile of 64 by 64


def icon_svg():
    defs = lin_grad("sky", [(0, DAWN_LILAC), (0.6, DAWN_ROSE), (1, DAWN_PEACH)])
    body = rrect(2, 2, BOX - 4, BOX - 4, 12, "url(#sky)", sw=LINE)
    body += circle(50, 14, 4.5, GOLD_LIGHT, stroke=None, extra=' opacity="0.9"')
    # A puff under his ear on the left, as after a tap on the left half.
    body += circle(14, 50, 6, "#eef0cf", sw=LINE_THIN) + circle(8, 55, 3, "#eef0cf", sw=LINE_HAIR)
    body += group(hero.head(0, 0, face="tired"), "translate(33 35) scale(1.12)")
    return doc(BOX, BOX, body, defs)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    ap.add_argument("--out", required=True, help="folder that receives hicolor/")
    ap.add_argument("--work", required=True, help="scratch folder")
    args = ap.parse_args()

    svg = icon_svg()
    scalable = os.path.join(args.out, "hicolor", "scalable", "apps", NAME + ".svg")
    os.makedirs(os.path.dirname(scalable), exist_ok=True)
    with open(scalable, "w", encoding="utf-8") as f:
        f.write(svg + "\n")
    errors = []
    for size in SIZES:
        target = os.path.join(args.out, "hicolor", "%dx%d" % (size, size), "apps", NAME + ".png")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        tmp = os.path.join(args.work, "icon-%d.png" % size)
        os.makedirs(args.work, exist_ok=True)
        r = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", tmp, scalable],
                           capture_output=True, text=True)
        if r.returncode != 0:
            errors.append("%d: rsvg-convert failed: %s" % (size, r.stderr.strip()))
        elif png_size(tmp) != (size, size):
            errors.append("%d: made %s pixels" % (size, png_size(tmp)))
        else:
            os.replace(tmp, target)
    if errors:
        sys.exit("icon build failed:\n  " + "\n  ".join(errors))
    print("icons: %d sizes and the scalable picture in %s" % (len(SIZES), os.path.join(args.out, "hicolor")))


if __name__ == "__main__":
    main()
