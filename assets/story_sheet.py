#!/usr/bin/env python3
"""Renders story pictures beside the sentences that are on screen with them, to check that each
picture tells what its sentences tell.

    python3 assets/story_sheet.py <resource folder> <out.png> [--pictures 1/17,6/11,...] [--columns 3]

Picture n of stage s shows while the hero crosses section n: picture 4g+1 with lines 0 to 3 of
the stage's episode g, picture 4g+3 with lines 4 to 9. An episode's closing line is still on
screen when the next episode's first picture has come, so beside picture 4g+1 the sheet also
shows the line before the episode, in grey.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from contact_sheet import render_sheet, STORY  # noqa: E402


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def lines_of(s, n):
    """(the line before, if it is still on screen; the picture's own lines) of picture n of stage s."""
    g, second = divmod(n - 1, 4)
    first = s * 50 + g * 10
    own = range(first + 4, first + 10) if second else range(first, first + 4)
    own = [STORY[i] for i in own if i < len(STORY)]
    before = STORY[first - 1] if not second and first > 0 else None
    return before, own


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("resources")
    ap.add_argument("out")
    ap.add_argument("--pictures", default="", help="stage/picture pairs, comma-separated (default: all 70)")
    ap.add_argument("--columns", type=int, default=3)
    args = ap.parse_args()
    root = os.path.abspath(args.resources)
    if args.pictures:
        pics = [tuple(int(v) for v in p.split("/")) for p in args.pictures.split(",")]
    else:
        pics = [(s, n) for s in range(7) for n in range(1, 20, 2)]
    cell_w, cell_h, pic = 560, 250, 220
    cols = max(1, args.columns)
    rows = (len(pics) + cols - 1) // cols
    W, H = cols * cell_w + 20, rows * cell_h + 20
    body = ""
    for i, (s, n) in enumerate(pics):
        x, y = 10 + (i % cols) * cell_w, 10 + (i // cols) * cell_h
        rel = "back/anime/%d/%d.png" % (s, n)
        body += '<image href="%s" x="%g" y="%g" width="%g" height="%g"/>' % (rel, x, y, pic, pic)
        body += '<text x="%g" y="%g" font-family="DejaVu Sans Mono" font-size="13" fill="#e8e0d0">%d/%d</text>' % (
            x + pic + 14, y + 18, s, n)
        before, own = lines_of(s, n)
        ty = y + 44
        if before:
            body += '<text x="%g" y="%g" font-family="IPAMincho" font-size="17" fill="#8a8692">%s</text>' % (x + pic + 14, ty, esc(before))
            ty += 26
        for line in own:
            body += '<text x="%g" y="%g" font-family="IPAMincho" font-size="17" fill="#f7efe2">%s</text>' % (x + pic + 14, ty, esc(line))
            ty += 26
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g"><rect width="%g" height="%g" fill="#2a2732"/>%s</svg>'
           % (W, H, W, H, body))
    render_sheet(root, svg, args.out)
    print("%s: %d x %d pixels" % (args.out, W, H))


if __name__ == "__main__":
    main()
