#!/usr/bin/env python3
"""Renders one PNG showing every picture of a built resource folder at its size, with its path
beneath it, and the flame and logo animations at a few frames.

    python3 assets/contact_sheet.py <resource folder> <out.png> [--scale POINTS_TO_PIXELS]

Pictures are laid out in the order of the manifest, on a grey checker that shows transparency.
The animation poses are composed here from the .ExportJson data the same way the engine does:
each part's keyframes interpolated linearly, the picture of the last keyframe that names one.
"""
import argparse
import json
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from build import read_manifest  # noqa: E402


def png_points(path):
    with open(path, "rb") as f:
        head = f.read(24)
    w, h = struct.unpack(">II", head[16:24])
    return w / 2, h / 2


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def pose(movement, parts, frame, blend=None):
    """Part poses at a movement frame; blend=(t, rest) mixes from the rest pose for blend-in."""
    out = []
    for part in parts:
        rest = {"x": part.get("x", 0), "y": part.get("y", 0), "scaleX": part.get("scaleX", 1),
                "scaleY": part.get("scaleY", 1), "opacity": part.get("opacity", 255), "picture": part["picture"]}
        track = movement.get("tracks", {}).get(part["name"])
        if not track:
            cur = dict(rest)
        else:
            prev = [k for k in track if k["frame"] <= frame]
            nxt = [k for k in track if k["frame"] > frame]
            a = prev[-1] if prev else track[0]
            b = nxt[0] if nxt and prev else a
            t = 0.0 if b is a else (frame - a["frame"]) / (b["frame"] - a["frame"])
            cur = {}
            for key, dflt in (("x", 0), ("y", 0), ("scaleX", 1), ("scaleY", 1), ("opacity", 255)):
                cur[key] = a.get(key, dflt) + (b.get(key, dflt) - a.get(key, dflt)) * t
            pics = [k["picture"] for k in track if k["frame"] <= frame and "picture" in k]
            cur["picture"] = pics[-1] if pics else part["picture"]
        if blend is not None:
            bt = blend
            mixed = {key: rest[key] + (cur[key] - rest[key]) * bt for key in ("x", "y", "scaleX", "scaleY", "opacity")}
            mixed["picture"] = rest["picture"] if bt < 1 else cur["picture"]
            cur = mixed
        out.append((part.get("z", 0), part, cur))
    out.sort(key=lambda e: e[0])
    return out


def draw_pose(folder_rel, root, poses, cx, cy, scale, node_scale=1.0):
    """SVG for one pose with the armature origin at (cx, cy)."""
    s = ""
    for _, part, cur in poses:
        if cur["opacity"] <= 0:
            continue
        pic = os.path.join(root, folder_rel, cur["picture"])
        w, h = png_points(pic)
        w *= cur["scaleX"] * node_scale
        h *= cur["scaleY"] * node_scale
        x = cx + cur["x"] * node_scale * scale - w * scale / 2
        y = cy - cur["y"] * node_scale * scale - h * scale / 2
        s += '<image href="%s" x="%g" y="%g" width="%g" height="%g" opacity="%g" preserveAspectRatio="none"/>' % (
            esc(os.path.join(folder_rel, cur["picture"])), x, y, w * scale, h * scale, cur["opacity"] / 255)
    return s


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("resources")
    ap.add_argument("out")
    ap.add_argument("--scale", type=float, default=1.0, help="pixels per point in the sheet (default 1)")
    ap.add_argument("--width", type=float, default=2400, help="sheet width in pixels")
    ap.add_argument("--only", default="", help="show only pictures whose path contains this text")
    args = ap.parse_args()
    root = os.path.abspath(args.resources)
    sc = args.scale
    W = args.width
    pad, label = 14, 12
    items = []
    for r in read_manifest():
        if r["path"].endswith(".png") and args.only in r["path"]:
            items.append(r["path"])
    body = ""
    x, y, row_h = pad, pad + 40, 0
    body += '<text x="%g" y="30" font-family="IPAMincho" font-size="26" fill="#f7efe2">resources: %d pictures (1 point = %g px)</text>' % (pad, len(items), sc)
    section = None
    for rel in items:
        sec = rel.split("/")[1] if rel.startswith("back/") and rel.count("/") > 1 else rel.split("/")[0]
        w, h = png_points(os.path.join(root, rel))
        w, h = w * sc, h * sc
        if sec != section and section is not None and sec in ("anime", "Opening", "Title", "Retry", "Hono"):
            x, y, row_h = pad, y + row_h + label + pad * 2, 0
        section = sec
        cell_w = max(w, len(rel) * 5.6)
        if x + cell_w > W - pad:
            x, y, row_h = pad, y + row_h + label + pad, 0
        body += '<rect x="%g" y="%g" width="%g" height="%g" fill="url(#checker)"/>' % (x, y, w, h)
        body += '<image href="%s" x="%g" y="%g" width="%g" height="%g" preserveAspectRatio="none"/>' % (esc(rel), x, y, w, h)
        body += '<rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="#ffffff" stroke-opacity="0.25"/>' % (x, y, w, h)
        body += '<text x="%g" y="%g" font-family="DejaVu Sans Mono, monospace" font-size="10" fill="#e8e0d0">%s</text>' % (
            x, y + h + 11, esc(rel))
        x += cell_w + pad
        row_h = max(row_h, h)
    y += row_h + label + pad * 3

    # animations
    body += '<text x="%g" y="%g" font-family="IPAMincho" font-size="22" fill="#f7efe2">Hono: Hono1 and Hono2 at frames 0, 8, 16, 24 (grey squares: the 40-point cells)</text>' % (pad, y)
    y += 16
    hono = json.load(open(os.path.join(root, "back/Hono/Hono.ExportJson"), encoding="utf-8"))["armatures"][0]
    cell = 40 * sc * 2
    x = pad
    for mv in hono["movements"]:
        for f in (0, 8, 16, 24):
            cx, cy = x + cell / 2, y + cell / 2
            body += '<rect x="%g" y="%g" width="%g" height="%g" fill="%s" stroke="#ffffff" stroke-opacity="0.4"/>' % (
                x, y, cell, cell, "#f1b6b2" if mv["name"] == "Hono1" else "#1d1a48")
            body += draw_pose("back/Hono", root, pose(mv, hono["parts"], f), cx, cy, sc * 2)
            body += '<text x="%g" y="%g" font-family="DejaVu Sans Mono" font-size="10" fill="#e8e0d0">%s f%d</text>' % (x, y + cell + 11, mv["name"], f)
            x += cell + pad
    y += cell + label + pad * 2
    body += '<text x="%g" y="%g" font-family="IPAMincho" font-size="22" fill="#f7efe2">Rogo: blend-in at 0, 0.5, 1, 1.5 s, movement frames 0 and 30 (node scale 1.5)</text>' % (pad, y)
    y += 16
    rogo = json.load(open(os.path.join(root, "Rogo/Rogo/Rogo.ExportJson"), encoding="utf-8"))["armatures"][0]
    mv = rogo["movements"][0]
    bf = mv.get("blendFrames", 0)
    box_w, box_h = 480 * sc * 0.75, 400 * sc * 0.75
    x = pad
    for label_text, f, blend in (("blend 0 s", 0, 0.0), ("blend 0.5 s", 0, 30 / bf), ("blend 1 s", 0, 60 / bf),
                                 ("blend 1.5 s", 0, 90 / bf), ("frame 0", 0, None), ("frame 30", 30, None)):
        if x + box_w > W:
            x, y = pad, y + box_h + label + pad
        body += '<rect x="%g" y="%g" width="%g" height="%g" fill="#000000" stroke="#ffffff" stroke-opacity="0.4"/>' % (x, y, box_w, box_h)
        body += draw_pose("Rogo/Rogo", root, pose(mv, rogo["parts"], f, blend), x + box_w / 2, y + box_h / 2, sc * 0.75, 1.5)
        body += '<text x="%g" y="%g" font-family="DejaVu Sans Mono" font-size="10" fill="#e8e0d0">%s</text>' % (x, y + box_h + 11, label_text)
        x += box_w + pad
    y += box_h + label + pad
    H = y + pad
    defs = ('<pattern id="checker" width="16" height="16" patternUnits="userSpaceOnUse">'
            '<rect width="16" height="16" fill="#77737f"/><rect width="8" height="8" fill="#8a8692"/>'
            '<rect x="8" y="8" width="8" height="8" fill="#8a8692"/></pattern>')
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g"><defs>%s</defs>'
           '<rect width="%g" height="%g" fill="#2a2732"/>%s</svg>' % (W, H, W, H, defs, W, H, body))
    # librsvg loads images only from the SVG's own folder and below, so the sheet's SVG is
    # written into the resource folder for the moment it takes to render.
    tmp = os.path.join(root, ".contact_sheet.svg")
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(svg)
    try:
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        subprocess.run(["rsvg-convert", "-o", args.out, tmp], check=True)
    finally:
        os.remove(tmp)
    print("%s: %d x %d pixels" % (args.out, W, H))


if __name__ == "__main__":
    main()
