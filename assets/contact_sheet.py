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

sys.path.insert(0, os.path.join(HERE, "..", "tools", "story"))
from check import load as load_story  # noqa: E402

STORY = load_story(os.path.join(HERE, "..", "game", "state", "StorySentences.cpp"))


def render_sheet(root, svg, out):
    """Renders a sheet's SVG, whose pictures are named relative to the resource folder, to a PNG.
    librsvg loads images only from the SVG's own folder and below, so the SVG is written into the
    resource folder for the moment it takes to render."""
    tmp = os.path.join(root, ".sheet.svg")
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(svg)
    try:
        os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
        subprocess.run(["rsvg-convert", "-o", out, tmp], check=True)
    finally:
        os.remove(tmp)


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


def img(rel, root, x, y, w=None, h=None, anchor=(0.5, 0.5), H=854, sc=1.0, opacity=1.0):
    """A picture placed as the engine places a sprite: (x, y) in design points from the bottom
    left, by its anchor; returned in the sheet's coordinates of a screen whose top is at 0."""
    pw, ph = png_points(os.path.join(root, rel))
    w = pw if w is None else w
    h = ph if h is None else h
    left = x - w * anchor[0]
    top = H - (y + h * (1 - anchor[1]))
    op = ' opacity="%g"' % opacity if opacity != 1 else ""
    return '<image href="%s" x="%g" y="%g" width="%g" height="%g" preserveAspectRatio="none"%s/>' % (
        esc(rel), left * sc, top * sc, w * sc, h * sc, op)


def label(text, x, y, size, H, sc, colour="#000000", anchor="start"):
    return ('<text x="%g" y="%g" font-family="IPAMincho" font-size="%g" fill="%s" text-anchor="%s">%s</text>'
            % (x * sc, (H - y + size * 0.35) * sc, size * sc, colour, anchor, esc(text)))


def margins(H, B, T, sc):
    """The strips kept for the banners: the ad banner's at the bottom in grey, as the desktop's
    placeholder draws it; the promotion banner's band at the top only outlined, since until a
    banner arrives the screen's own picture shows there."""
    W = 480
    out = ""
    if T:
        out += ('<rect x="1" y="1" width="%g" height="%g" fill="none" stroke="#cccccc" stroke-width="1.5" '
                'stroke-dasharray="6 4"/>' % (W * sc - 2, T * sc - 2))
        out += label("(promotion banner)", 240, H - 55, 16, H, sc, "#cccccc", "middle")
    if B:
        out += '<rect y="%g" width="%g" height="%g" fill="#3a3a3a" opacity="0.8"/>' % ((H - B) * sc, W * sc, B * sc)
        out += label("(ad banner)", 240, 37, 16, H, sc, "#cccccc", "middle")
    return out


def title_screen(root, sc, H):
    """The title laid out for visible height H by its margin bands."""
    W = 480
    B, T = (0, 0) if H <= 640 else (75, 0) if H <= 730 else (75, 110)
    # title
    t = '<rect width="%g" height="%g" fill="#000000"/>' % (W * sc, H * sc)
    t += img("back/Title/Title_Back.png", root, 240, B, anchor=(0.5, 0), H=H, sc=sc)
    sw, sh = png_points(os.path.join(root, "back/Title/Start.png"))
    t += img("back/Title/Start.png", root, 240, B + 20 + sh / 2 + 22, H=H, sc=sc)
    gw, gh = png_points(os.path.join(root, "back/Title/Game.png"))
    gx, gy = W - 20 - gw / 2, H - T - 20 - gh / 2
    t += img("back/Title/Game.png", root, gx, gy, H=H, sc=sc)
    tw, th = png_points(os.path.join(root, "back/Title/Twitter.png"))
    t += img("back/Title/Twitter.png", root, gx - gw / 2 - 20 - tw / 2, gy, H=H, sc=sc)
    ow, oh = png_points(os.path.join(root, "back/Title/Sound_On.png"))
    t += img("back/Title/Sound_On.png", root, 20 + ow / 2, H - T - 20 - oh / 2, H=H, sc=sc)
    return t + margins(H, B, T, sc)


def result_screen(root, sc, H):
    """The result laid out for visible height H by its margin bands."""
    W = 480
    B, T = (0, 0) if H <= 640 else (75, 0) if H <= 720 else (75, 110)
    # result
    r = '<rect width="%g" height="%g" fill="#000000"/>' % (W * sc, H * sc)
    r += img("back/Retry/Retry.png", root, 240, B, anchor=(0.5, 0), H=H, sc=sc)
    fw, fh = png_points(os.path.join(root, "back/Retry/Button_Tobu.png"))
    r += img("back/Retry/Button_Tobu.png", root, W / 2 + W / 4 + 8, B + 20 + fh / 2 + 25, H=H, sc=sc)
    r += img("back/Retry/Button_Akirame.png", root, W / 4 + 80, B + 70, H=H, sc=sc)
    xw, xh = png_points(os.path.join(root, "back/Retry/Button_Twitter.png"))
    r += img("back/Retry/Button_Twitter.png", root, W - 20 - xw / 2, H - T - 20 - xh / 2, H=H, sc=sc)
    return r + margins(H, B, T, sc)


def screens(root, sc):
    """Mock-ups of the screens at a visible height of 854, laid out by the scenes' own rules."""
    W, H = 480, 854
    B, T = 75, 110
    out = []
    # game, stage 0, a few taps in: the picture of the first word with its second line
    base = B + (H - B) / 2
    g = img("back/gBack0.png", root, 240, H / 2 - 300, H=H, sc=sc) + img("back/gBack0.png", root, 240, H / 2 + 660, H=H, sc=sc)
    g += img("back/anime/0/9.png", root, 240, base, H=H, sc=sc, opacity=128 / 255)
    hono = json.load(open(os.path.join(root, "back/Hono/Hono.ExportJson"), encoding="utf-8"))["armatures"][0]
    mv = {m["name"]: m for m in hono["movements"]}
    cells = [(0, 14), (1, 14), (2, 14), (3, 14), (6, 14), (7, 14), (8, 14), (9, 14), (10, 14), (11, 14),
             (2, 8), (3, 8), (4, 8), (5, 8), (8, 4), (9, 4), (10, 4), (11, 4), (0, 2), (1, 2)]
    for col, row in cells:
        cx, cy = 40 * col + 20, 120 + 40 * row
        g += draw_pose("back/Hono", root, pose(mv["Hono1"], hono["parts"], (col * 5) % 32), cx * sc, (H - cy) * sc, sc)
    g += img("back/Right_0.png", root, 200, base - 40, H=H, sc=sc)
    hw, hh = png_points(os.path.join(root, "back/Right_0.png"))
    pw, ph = png_points(os.path.join(root, "back/Right_Pu.png"))
    g += img("back/Right_Pu.png", root, 200 + hw / 2 + pw / 2 - 8 + 12, base - 40 - hh / 2 - ph / 2 + 5 - 14, H=H, sc=sc, opacity=0.6)
    bw, bh = png_points(os.path.join(root, "back/Bar.png"))
    g += img("back/Bar.png", root, 240, H - bh / 2, H=H, sc=sc)
    g += label(STORY[21], 15, H - 40, 28, H, sc)
    kw, kh = png_points(os.path.join(root, "back/Button_Kyuukei.png"))
    g += img("back/Button_Kyuukei.png", root, W - kw / 2, H - kh / 2, H=H, sc=sc)
    out.append(("game, stage 0", g))
    # game, into space, with the seam picture and the first planet
    g = img("back/gBack2.png", root, 240, H / 2 + 560, H=H, sc=sc) + img("back/gBack0.png", root, 240, H / 2 - 400, H=H, sc=sc)
    g += img("back/gBack1.png", root, 240, H / 2 + 80, H=H, sc=sc)
    g += img("back/planet/1.png", root, 70, H - 160, H=H, sc=sc)
    g += img("back/anime/1/1.png", root, 240, base, H=H, sc=sc, opacity=128 / 255)
    for col, row in [(0, 15), (1, 15), (2, 15), (3, 15), (4, 15), (8, 15), (9, 15), (10, 15), (11, 15), (5, 9), (6, 9), (7, 9), (8, 9)]:
        cx, cy = 40 * col + 20, 60 + 40 * row
        g += draw_pose("back/Hono", root, pose(mv["Hono2"], hono["parts"], (col * 4) % 24), cx * sc, (H - cy) * sc, sc)
    g += img("back/Left_0.png", root, 290, base - 30, H=H, sc=sc)
    g += img("back/Bar.png", root, 240, H - bh / 2, H=H, sc=sc)
    g += label(STORY[51], 15, H - 40, 28, H, sc)
    g += img("back/Button_Kyuukei.png", root, W - kw / 2, H - kh / 2, H=H, sc=sc)
    out.append(("game, into space", g))
    # game, paused
    g2 = g + '<rect width="%g" height="%g" fill="#000000" opacity="0"/>' % (W * sc, H * sc)
    g2 += img("button/Window.png", root, 240, H / 2, H=H, sc=sc)
    _, bh1 = png_points(os.path.join(root, "button/stop_gamehemodorubotan.png"))
    g2 += img("button/stop_gamehemodorubotan.png", root, 240, H / 2 - bh1 / 2 - 10, H=H, sc=sc)
    _, bh2 = png_points(os.path.join(root, "button/stop_taitoruhemodorubotan.png"))
    g2 += img("button/stop_taitoruhemodorubotan.png", root, 240, H / 2 + bh2 / 2 + 10, H=H, sc=sc)
    out.append(("pause window", g2))
    # first play: the explanation over the mask
    g3 = out[0][1] + img("back/BG_Mask.png", root, 240, H / 2, H=H, sc=sc) + img("back/Gamesetumei.png", root, 240, base, H=H, sc=sc)
    out.append(("how to play", g3))
    # review window over the result
    rv = result_screen(root, sc, H) + img("back/Retry/Review_Window.png", root, 240, H / 2, H=H, sc=sc)
    _, nh = png_points(os.path.join(root, "back/Retry/Button_ReviewNo.png"))
    _, lh = png_points(os.path.join(root, "back/Retry/Review_Kondo.png"))
    _, kh2 = png_points(os.path.join(root, "back/Retry/Button_Review.png"))
    ny = H / 2
    ly = ny - nh / 2 - 20 - lh / 2
    oy = ly - lh / 2 - 20 - kh2 / 2
    rv += img("back/Retry/Button_ReviewNo.png", root, 240, ny, H=H, sc=sc)
    rv += img("back/Retry/Review_Kondo.png", root, 240, ly, H=H, sc=sc)
    rv += img("back/Retry/Button_Review.png", root, 240, oy, H=H, sc=sc)
    out.append(("review window", rv))
    # the clear: the final planet under the hero, the light fading in over the flames
    c = img("back/gBack2.png", root, 240, H / 2, H=H, sc=sc) + img("back/gBack2.png", root, 240, H / 2 + 960, H=H, sc=sc)
    c += img("back/planet/6.png", root, 410, H - 300, H=H, sc=sc)
    for col, row in [(0, 3), (1, 3), (10, 3), (11, 3), (0, 13), (1, 13), (2, 13), (9, 13), (10, 13), (11, 13)]:
        c += draw_pose("back/Hono", root, pose(mv["Hono2"], hono["parts"], (col * 4) % 24), (40 * col + 20) * sc, (H - 60 - 40 * row) * sc, sc)
    c += img("back/planet/7.png", root, 240, base, H=H, sc=sc)
    c += img("back/Hikari.png", root, 240, H / 2, H=H, sc=sc)
    c += img("back/Right_0.png", root, 240, base, H=H, sc=sc)
    c += img("back/Bar.png", root, 240, H - bh / 2, H=H, sc=sc)
    c += img("back/Button_Kyuukei.png", root, W - kw / 2, H - kh / 2, H=H, sc=sc)
    out.append(("the clear", c))
    # opening and ending
    o = img("back/mask.png", root, 240, H / 2, H=H, sc=sc) + img("back/Opening/8.png", root, 240, H / 2, H=H, sc=sc)
    out.append(("opening", o))
    e = img("back/Clear.png", root, 240, H / 2, H=H, sc=sc) + img("back/BG_Mask.png", root, 240, H / 2, H=H, sc=sc)
    for i, line in enumerate(["愛する妻と子よ・・・", "", "", "父さんはこれから冥王星で暮らすよ", "", "", "", "", "空を見上げた時", "", "",
                              "父さんの事を思い出してくれ"]):
        e += label(line, 240, 640 - i * 30, 25, H, sc, "#ffffff", "middle")
    e += img("back/Arasuji2.png", root, 240, H, anchor=(0.5, 1), H=H, sc=sc)
    e += img("back/Arasuji1.png", root, 240, 0, anchor=(0.5, 0), H=H, sc=sc)
    out.append(("ending", e))
    out = [(name, content, H) for name, content in out]
    # title and result at the visible heights of 4:3, 16:9 and the tallest phones
    for name, screen in (("title", title_screen), ("result", result_screen)):
        for h in (640, 854, 1040):
            out.append(("%s at %d" % (name, h), screen(root, sc, h), h))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("resources")
    ap.add_argument("out")
    ap.add_argument("--scale", type=float, default=0.5, help="pixels per point of the pictures (default 0.5)")
    ap.add_argument("--screen-scale", type=float, default=0.6, help="pixels per point of the screens (default 0.6)")
    ap.add_argument("--width", type=float, default=2400, help="sheet width in pixels")
    ap.add_argument("--only", default="", help="show only pictures whose path contains this text")
    ap.add_argument("--parts", default="screens,pictures,animations",
                    help="which parts of the sheet to draw, comma-separated (default: all three)")
    args = ap.parse_args()
    root = os.path.abspath(args.resources)
    sc = args.scale
    W = args.width
    pad, label = 14, 12
    label_h = label
    items = []
    for r in read_manifest():
        if r["path"].endswith(".png") and args.only in r["path"]:
            items.append(r["path"])
    body = ""
    x, y, row_h = pad, pad + 40, 0
    body += '<text x="%g" y="30" font-family="IPAMincho" font-size="26" fill="#f7efe2">resources: %d pictures (1 point = %g px)</text>' % (pad, len(items), sc)
    parts = set(args.parts.split(","))
    if "pictures" not in parts:
        items = []
    if "screens" in parts:
        body += '<text x="%g" y="%g" font-family="IPAMincho" font-size="22" fill="#f7efe2">Screens at visible height 854 (title and result at 640, 854 and 1040), laid out by the rules of each scene (grey strip: room kept for the ad banner; dashed: the band of the promotion banner)</text>' % (pad, y)
        y += 14
        msc = args.screen_scale
        row_h = 0
        for name, content, sh in screens(root, msc):
            if x + 480 * msc > W - pad:
                x, y, row_h = pad, y + row_h + label_h + pad, 0
            body += '<svg x="%g" y="%g" width="%g" height="%g" overflow="hidden">%s</svg>' % (x, y, 480 * msc, sh * msc, content)
            body += '<rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="#ffffff" stroke-opacity="0.4"/>' % (x, y, 480 * msc, sh * msc)
            body += '<text x="%g" y="%g" font-family="DejaVu Sans Mono" font-size="10" fill="#e8e0d0">%s</text>' % (x, y + sh * msc + 11, esc(name))
            x += 480 * msc + pad
            row_h = max(row_h, sh * msc)
        x, y, row_h = pad, y + row_h + label_h + pad * 3, 0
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

    if "animations" in parts:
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
    render_sheet(root, svg, args.out)
    print("%s: %d x %d pixels" % (args.out, W, H))


if __name__ == "__main__":
    main()
