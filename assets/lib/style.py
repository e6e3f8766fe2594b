"""The one look of the game: palette, line style, type and the shared SVG pieces.

Every picture is an SVG whose user units are design points; the build rasterises it at two
pixels per point. Nothing here reads files or the clock, so a picture's SVG text is a pure
function of the code, and the build can tell from that text alone whether to redraw it.
"""
import math
import random

# Palette. Ink outlines every drawn thing; paper is the light of buttons and frames; the dawn,
# suit and space colours are the only others.
INK = "#2a2140"
INK_SOFT = "#5b4e72"
PAPER = "#f7efe2"
PAPER_SHADE = "#e3d3b8"
PAPER_DARK = "#c9b596"
CORAL = "#e9765b"
CORAL_DARK = "#c4553f"
CORAL_LIGHT = "#f4a088"
GOLD = "#f6c55f"
GOLD_LIGHT = "#fde6a8"
INDIGO = "#4a4780"
INDIGO_DARK = "#34315f"
INDIGO_LIGHT = "#7470b0"
TEAL = "#4f9aa8"
TEAL_DARK = "#3a7884"

DAWN_LILAC = "#9d97d0"
DAWN_ROSE = "#eaa7b2"
DAWN_PEACH = "#f7c79d"
DAWN_GOLD = "#fde9bf"
CLOUD = "#fff4ec"
CLOUD_SHADE = "#e3b9c6"

SPACE_DEEP = "#141232"
SPACE = "#1d1a48"
SPACE_VIOLET = "#35296a"
SPACE_BLUE = "#233a72"
STAR = "#fff6d8"

SUIT = "#77725f"
SUIT_SHADE = "#5c5848"
SUIT_BURNT = "#4a4139"
TROUSERS = "#5f5b4c"
SHIRT = "#f3f0e6"
TIE = "#c8443a"
SKIN = "#f2c9a2"
SKIN_SHADE = "#dba682"
SOOT = "#6c6260"
HAIR = "#4a403c"
HAIR_GREY = "#8d8580"
SHOE = "#3a302c"

FLAME_RED = "#e2512f"
FLAME_ORANGE = "#ff9a3c"
FLAME_YELLOW = "#ffd75e"
FLAME_WHITE = "#fff6d6"
FLAME_BLUE_DARK = "#3f6fd8"
FLAME_BLUE = "#6cc6ff"
FLAME_BLUE_LIGHT = "#c9f0ff"
FLAME_BLUE_WHITE = "#f4fdff"

# Line style: one ink colour, round ends and joins, three weights.
LINE = 3.0
LINE_THIN = 2.0
LINE_HAIR = 1.2

FONT = "IPAMincho"


def mix(a, b, t):
    """The colour t of the way from a to b (both "#rrggbb")."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(ca, cb))


def doc(w, h, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">'
            '<defs>%s</defs>%s</svg>' % (w, h, w, h, defs, body))


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def text(x, y, s, size, fill=INK, anchor="middle", weight=0.0, outline=None, outline_w=0.0,
         spacing=0.0, opacity=1.0, family=FONT):
    """One line of text with its visual middle at y. weight thickens the strokes (Mincho has no
    bold); outline draws a halo of that colour behind the letters."""
    base = y + size * 0.36
    extra = ' letter-spacing="%g"' % spacing if spacing else ""
    op = ' opacity="%g"' % opacity if opacity != 1.0 else ""
    out = ""
    if outline:
        out += ('<text x="%g" y="%g" font-family="%s" font-size="%g" text-anchor="%s"%s fill="%s" '
                'stroke="%s" stroke-width="%g" stroke-linejoin="round"%s>%s</text>'
                % (x, base, family, size, anchor, extra, outline, outline, outline_w, op, esc(s)))
    stroke = ' stroke="%s" stroke-width="%g" stroke-linejoin="round"' % (fill, weight) if weight else ""
    out += ('<text x="%g" y="%g" font-family="%s" font-size="%g" text-anchor="%s"%s fill="%s"%s%s>%s</text>'
            % (x, base, family, size, anchor, extra, fill, stroke, op, esc(s)))
    return out


def rrect(x, y, w, h, r, fill, stroke=INK, sw=LINE, extra=""):
    s = ' stroke="%s" stroke-width="%g"' % (stroke, sw) if stroke else ""
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"%s%s/>' % (x, y, w, h, r, fill, s, extra)


def circle(cx, cy, r, fill, stroke=INK, sw=LINE, extra=""):
    s = ' stroke="%s" stroke-width="%g"' % (stroke, sw) if stroke else ""
    return '<circle cx="%g" cy="%g" r="%g" fill="%s"%s%s/>' % (cx, cy, r, fill, s, extra)


def ellipse(cx, cy, rx, ry, fill, stroke=INK, sw=LINE, extra=""):
    s = ' stroke="%s" stroke-width="%g"' % (stroke, sw) if stroke else ""
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"%s%s/>' % (cx, cy, rx, ry, fill, s, extra)


def path(d, fill="none", stroke=INK, sw=LINE, extra=""):
    s = ' stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"' % (stroke, sw) if stroke else ""
    return '<path d="%s" fill="%s"%s%s/>' % (d, fill, s, extra)


def poly(points):
    return "M" + " L".join("%g %g" % p for p in points)


def smooth(points, closed=False):
    """A Catmull-Rom curve through the points, as path data."""
    pts = list(points)
    if closed:
        pts = [pts[-1]] + pts + [pts[0], pts[1]]
    else:
        pts = [pts[0]] + pts + [pts[-1]]
    d = "M%g %g" % pts[1]
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%g %g %g %g %g %g" % (c1 + c2 + p2)
    return d + (" Z" if closed else "")


def limb(points, colour, width, outline=LINE_THIN):
    """An outlined stroke: ink underneath, colour on top, so limbs read as one shape."""
    d = smooth(points) if len(points) > 2 else poly(points)
    return (path(d, stroke=INK, sw=width + 2 * outline) + path(d, stroke=colour, sw=width))


def group(body, transform=""):
    return '<g transform="%s">%s</g>' % (transform, body) if transform else "<g>%s</g>" % body


def lin_grad(gid, stops, x1=0, y1=0, x2=0, y2=1, units=""):
    u = ' gradientUnits="%s"' % units if units else ""
    s = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (o, c, a if a is not None else 1)
                for o, c, a in [(t[0], t[1], t[2] if len(t) > 2 else None) for t in stops])
    return '<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g"%s>%s</linearGradient>' % (gid, x1, y1, x2, y2, u, s)


def rad_grad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=""):
    u = ' gradientUnits="%s"' % units if units else ""
    f = ' fx="%g" fy="%g"' % (fx, fy) if fx is not None else ""
    s = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (o, c, a if a is not None else 1)
                for o, c, a in [(t[0], t[1], t[2] if len(t) > 2 else None) for t in stops])
    return '<radialGradient id="%s" cx="%g" cy="%g" r="%g"%s%s>%s</radialGradient>' % (gid, cx, cy, r, f, u, s)


def blur_filter(fid, dev):
    return ('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
            '<feGaussianBlur stdDeviation="%g"/></filter>' % (fid, dev))


# Buttons: a paper or coloured slab on a darker lip. Pressed, the slab sinks onto the lip, its
# colour darkens and its shine goes, so the press shows at a glance on a small screen.
BUTTON_STYLES = {
    "primary": (CORAL, CORAL_DARK, PAPER, CORAL_LIGHT),
    "plain": (PAPER, PAPER_DARK, INK, "#ffffff"),
    "night": (INDIGO, INDIGO_DARK, PAPER, INDIGO_LIGHT),
    "teal": (TEAL, TEAL_DARK, PAPER, "#7fc0cb"),
    "gold": (GOLD, "#c9962f", INK, GOLD_LIGHT),
}


def button(w, h, label, style="plain", pressed=False, size=None, icon="", sub=""):
    fill, lip, ink, shine = BUTTON_STYLES[style]
    lip_h = max(4.0, h * 0.08)
    m = LINE / 2 + 1
    bh = h - lip_h - 2 * m
    r = min(bh / 2, 18)
    dy = lip_h if pressed else 0
    body = rrect(m, m + lip_h, w - 2 * m, bh, r, lip, sw=LINE)
    face = mix(fill, INK, 0.18) if pressed else fill
    body += rrect(m, m + dy, w - 2 * m, bh, r, face, sw=LINE)
    if not pressed:
        body += path("M%g %g H%g" % (m + r, m + 5, w - m - r), stroke=shine, sw=3, extra=' opacity="0.9"')
    cy = m + dy + bh / 2
    if size is None:
        size = min(bh * 0.5, (w - 2 * m - 24) / max(1, len(label)))
    tx = w / 2
    if icon:
        body += group(icon, "translate(%g %g)" % (0, dy))
    if sub:
        body += text(tx, cy - size * 0.25, label, size, fill=mix(ink, face, 0.1 if not pressed else 0.2), weight=size * 0.05)
        body += text(tx, cy + size * 0.62, sub, size * 0.45, fill=ink)
    else:
        body += text(tx, cy, label, size, fill=ink if not pressed else mix(ink, face, 0.15), weight=size * 0.05)
    return doc(w, h, body)


def rng(seed):
    return random.Random(seed)


def stars(r, w, h, count, wrap=True, colour=STAR, max_r=1.6, twinkle=0.04):
    """Scattered stars; with wrap, those near an edge are repeated across it so the picture tiles."""
    out = []
    for _ in range(count):
        x, y = r.uniform(0, w), r.uniform(0, h)
        s = r.uniform(0.3, max_r) ** 1.5
        a = r.uniform(0.45, 1.0)
        for oy in ((-h, 0, h) if wrap else (0,)):
            for ox in ((-w, 0, w) if wrap else (0,)):
                yy, xx = y + oy, x + ox
                if -8 < yy < h + 8 and -8 < xx < w + 8:
                    out.append(circle(xx, yy, s, colour, stroke=None, extra=' opacity="%.2f"' % a))
                    if s > 1.3 and r.random() < twinkle * 10:
                        out.append(sparkle(xx, yy, s * 4, colour, a))
    return "".join(out)


def sparkle(x, y, s, colour=STAR, a=1.0):
    d = "M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z" % (
        x, y - s, x, y, x + s, y, x, y, x, y + s, x, y, x - s, y, x, y, x, y - s)
    return path(d, fill=colour, stroke=None, extra=' opacity="%.2f"' % a)


def cloud(cx, cy, w, h, fill=CLOUD, shade=CLOUD_SHADE, stroke=None, sw=LINE_THIN, seed=0):
    """A flat-bottomed cumulus of uneven lobes, lit from above: each lobe is drawn in the shade
    colour and again, smaller and raised, in the light one, which leaves a shaded rim below."""
    r = rng(seed)
    n = max(3, int(w / (h * 0.55)))
    lobes = []
    # a row of small lobes along the flat base, and bigger ones heaped up in the middle
    for i in range(n):
        t = (i + 0.5) / n
        lr = h * r.uniform(0.26, 0.36)
        lobes.append((cx - w / 2 + lr + t * (w - 2 * lr) * 1.0 + r.uniform(-2, 2) - (t - 0.5) * lr * 0.5,
                      cy + h * 0.3 - lr * 0.85, lr))
    tops = max(2, n // 2)
    for i in range(tops):
        t = (i + 0.5) / tops
        lr = h * (0.42 + 0.22 * math.sin(math.pi * t)) * r.uniform(0.85, 1.1)
        lobes.append((cx - w * 0.32 + t * w * 0.64 + r.uniform(-h * 0.1, h * 0.1), cy + h * 0.3 - lr * 1.25, lr))
    base = cy + h * 0.3
    cid = "cl%d_%d_%d" % (seed, int(cx), int(cy))
    clip = '<clipPath id="%s"><rect x="%g" y="%g" width="%g" height="%g"/></clipPath>' % (
        cid, cx - w, cy - h * 3, w * 2, base - (cy - h * 3))
    body = ""
    if stroke:
        body += "".join(circle(x, y, rr, stroke, stroke=stroke, sw=sw * 2) for x, y, rr in lobes)
        body += path("M%g %g H%g" % (lobes[0][0], base, lobes[-1][0]), stroke=stroke, sw=sw * 2)
    body += "".join(circle(x, y, rr, shade, stroke=None) for x, y, rr in lobes)
    body += "".join(circle(x - rr * 0.08, y - rr * 0.14, rr * 0.9, fill, stroke=None) for x, y, rr in lobes)
    return '%s<g clip-path="url(#%s)">%s</g>' % (clip, cid, body)
