"""The course: the dawn sky, the seam into space, space itself, the planets and the light."""
from style import *


def dawn_back(w=480, h=960):
    """Stage 0: the sky over the town at dawn. The colour changes only across the picture, and
    every cloud that crosses an edge is drawn again across the opposite one, so it tiles."""
    r = rng(1968)
    defs = lin_grad("sky", [(0, DAWN_LILAC), (0.45, DAWN_ROSE), (1, DAWN_PEACH)], 0, 0, 1, 0)
    defs += rad_grad("sun", [(0, DAWN_GOLD, 0.85), (1, DAWN_GOLD, 0)], 1.0, 0.5, 0.7)
    body = '<rect width="%g" height="%g" fill="url(#sky)"/>' % (w, h)
    body += '<rect width="%g" height="%g" fill="url(#sun)"/>' % (w, h)
    # thin high streaks of cloud, lit from the right
    for i in range(7):
        y = r.uniform(0, h)
        x = r.uniform(-60, w - 100)
        ln = r.uniform(140, 300)
        for oy in (-h, 0, h):
            yy = y + oy
            if -20 < yy < h + 20:
                body += path("M%g %g h%g" % (x, yy, ln), stroke="#ffffff", sw=r.uniform(2, 5),
                             extra=' opacity="%.2f"' % r.uniform(0.25, 0.45))
    # cumulus in three sizes; the lower edge catches the rose of the sunrise
    specs = [(70, 150, 60), (230, 520, 70), (400, 300, 54), (120, 760, 66), (330, 880, 58), (450, 640, 46)]
    for i, (x, y, size) in enumerate(specs):
        for oy in (-h, 0, h):
            yy = y + oy
            if -size * 2 < yy < h + size * 2:
                body += cloud(x, yy, size * 2.8, size, fill=CLOUD, shade=CLOUD_SHADE, stroke=mix(DAWN_ROSE, INK, 0.3),
                              sw=1.2, seed=i)
    # a few birds heading to work
    for i in range(5):
        x, y = r.uniform(30, w - 30), r.uniform(40, h - 40)
        s = r.uniform(4, 7)
        body += path("M%g %g q%g %g %g 0 q%g %g %g 0" % (x - s, y, s / 2, -s * 0.6, s, s / 2, -s * 0.6, s),
                     stroke=mix(INK, DAWN_LILAC, 0.3), sw=1.4)
    return doc(w, h, body, defs)


def space_back(w=480, h=960):
    """Stages 1 to 6: deep space with a faint band of the galaxy; stars wrap across the edges."""
    r = rng(2024)
    defs = lin_grad("sp", [(0, SPACE_DEEP), (0.5, SPACE), (1, SPACE_DEEP)], 0, 0, 1, 0)
    defs += blur_filter("soft", 18)
    body = '<rect width="%g" height="%g" fill="url(#sp)"/>' % (w, h)
    # the galaxy band runs straight up, so it joins itself at the top and bottom
    body += ('<g filter="url(#soft)" opacity="0.55">%s%s</g>' % (
        '<rect x="150" y="-60" width="150" height="%g" fill="%s"/>' % (h + 120, SPACE_VIOLET),
        '<rect x="200" y="-60" width="60" height="%g" fill="%s"/>' % (h + 120, SPACE_BLUE)))
    for i in range(9):
        y = r.uniform(0, h)
        x = r.uniform(170, 290)
        for oy in (-h, 0, h):
            if -80 < y + oy < h + 80:
                body += ('<g filter="url(#soft)" opacity="0.35">%s</g>'
                         % ellipse(x, y + oy, r.uniform(30, 60), r.uniform(40, 90), "#5a4a9a", stroke=None))
    body += stars(r, w, h, 260, colour=STAR, max_r=1.5)
    body += stars(r, w, h, 40, colour="#bcd6ff", max_r=1.9)
    # two distant spiral smudges
    for x, y in ((90, 230), (390, 700)):
        body += group(ellipse(0, 0, 16, 5, "#8f86d6", stroke=None, extra=' opacity="0.45"')
                      + ellipse(0, 0, 5, 2.4, "#fff1c9", stroke=None, extra=' opacity="0.7"'),
                      "translate(%g %g) rotate(-25)" % (x, y))
    return doc(w, h, body, defs)


def seam_back(w=480, h=640):
    """The sky running out: transparent at the bottom over the dawn, deepening to the violet of
    space and transparent again at the top, so it covers the seam between the two."""
    defs = lin_grad("fade", [(0, SPACE_DEEP, 0), (0.25, SPACE, 0.85), (0.48, INDIGO_DARK, 1),
                             (0.62, "#6b5d9e", 1), (0.8, DAWN_LILAC, 0.8), (1, DAWN_LILAC, 0)], 0, 0, 0, 1)
    body = '<rect width="%g" height="%g" fill="url(#fade)"/>' % (w, h)
    r = rng(5)
    # the first stars, and a last wisp of cloud below them
    for _ in range(60):
        x, y = r.uniform(0, w), r.uniform(40, h * 0.5)
        body += circle(x, y, r.uniform(0.4, 1.3), STAR, stroke=None, extra=' opacity="%.2f"' % r.uniform(0.3, 0.9))
    for x, y, ln in ((60, 470, 200), (260, 500, 180), (150, 540, 240)):
        body += path("M%g %g h%g" % (x, y, ln), stroke="#f6dcea", sw=3, extra=' opacity="0.45"')
    # the thin blue line of the atmosphere seen edge-on
    body += path("M0 %g Q%g %g %g %g" % (h * 0.56, w / 2, h * 0.53, w, h * 0.56), stroke="#8fd0ff", sw=3,
                 extra=' opacity="0.5"')
    return doc(w, h, body, defs)


PLANETS = {
    # stage: (base, light, dark, feature)
    1: ("#d8d4cc", "#f4f1ea", "#a9a49b", "moon"),
    2: ("#d9774f", "#f0a07a", "#a6503a", "mars"),
    3: ("#d9b38a", "#f2d6b0", "#a77d5c", "bands"),
    4: ("#e6cf8f", "#f7e7b8", "#b89a5c", "rings"),
    5: ("#9fdbdc", "#cff0ee", "#6fb0b4", "tilted"),
    6: ("#4f7fd6", "#86aef0", "#35589f", "storm"),
    7: ("#d6c2ae", "#f1e4d4", "#a8907a", "heart"),
}


def planet_svg(n, w, h):
    base, light, dark, feat = PLANETS[n]
    rr = min(w, h) / 2 - 4
    if feat == "rings":
        rr = h / 2 - 10
    cx, cy = w / 2, h / 2
    defs = rad_grad("ball", [(0, light), (0.55, base), (1, dark)], 0.38, 0.35, 0.75)
    defs += '<clipPath id="c"><circle cx="%g" cy="%g" r="%g"/></clipPath>' % (cx, cy, rr)
    body = ""
    if feat == "rings":
        body += ellipse(cx, cy, w / 2 - 4, rr * 0.36, "none", stroke=INK, sw=LINE + 8)
        body += ellipse(cx, cy, w / 2 - 4, rr * 0.36, "none", stroke="#cdb37a", sw=8)
    body += circle(cx, cy, rr, "url(#ball)", sw=LINE)
    inner = ""
    r = rng(n)
    if feat == "moon":
        for _ in range(7):
            x, y = cx + r.uniform(-rr * 0.7, rr * 0.7), cy + r.uniform(-rr * 0.7, rr * 0.7)
            s = r.uniform(4, 11)
            inner += circle(x, y, s, dark, stroke=mix(dark, INK, 0.3), sw=1.2, extra=' opacity="0.7"')
    elif feat == "mars":
        for _ in range(5):
            x, y = cx + r.uniform(-rr * 0.8, rr * 0.6), cy + r.uniform(-rr * 0.6, rr * 0.8)
            inner += ellipse(x, y, r.uniform(10, 22), r.uniform(4, 9), dark, stroke=None, extra=' opacity="0.7"')
        inner += ellipse(cx, cy - rr * 0.92, rr * 0.35, rr * 0.14, "#fff6ee", stroke=None)
    elif feat in ("bands", "rings", "tilted", "storm"):
        for i in range(7):
            y = cy - rr + (i + 0.7) * rr * 2 / 7.5
            inner += path("M%g %g Q%g %g %g %g" % (cx - rr, y, cx, y + r.uniform(-4, 4), cx + rr, y),
                          stroke=dark if i % 2 else light, sw=r.uniform(4, 9), extra=' opacity="0.6"')
        if feat == "bands":
            inner += ellipse(cx + rr * 0.3, cy + rr * 0.35, rr * 0.22, rr * 0.12, "#c2603f", sw=1.5)
        if feat == "storm":
            inner += ellipse(cx - rr * 0.25, cy - rr * 0.2, rr * 0.2, rr * 0.1, "#2d4585", sw=1.2)
    elif feat == "heart":
        # the pale heart-shaped plain of the far small planet
        s = rr * 0.45
        hx, hy = cx + rr * 0.15, cy + rr * 0.12
        inner += path("M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z" % (
            hx, hy + s, hx - s * 1.6, hy, hx - s * 0.9, hy - s * 1.3, hx, hy - s * 0.5,
            hx + s * 0.9, hy - s * 1.3, hx + s * 1.6, hy, hx, hy + s), fill="#fbf3e8", stroke=None, extra=' opacity="0.9"')
        for _ in range(6):
            x, y = cx + r.uniform(-rr * 0.8, rr * 0.2), cy + r.uniform(-rr * 0.8, rr * 0.1)
            inner += circle(x, y, r.uniform(3, 7), dark, stroke=None, extra=' opacity="0.5"')
    body += '<g clip-path="url(#c)">%s%s</g>' % (
        inner, circle(cx + rr * 0.35, cy + rr * 0.35, rr * 1.05, INK, stroke=None, extra=' opacity="0.18"'))
    body += circle(cx, cy, rr, "none", sw=LINE)
    body += path("M%g %g A%g %g 0 0 1 %g %g" % (cx - rr * 0.62, cy - rr * 0.3, rr * 0.7, rr * 0.7, cx - rr * 0.2, cy - rr * 0.68),
                 stroke="#ffffff", sw=3, extra=' opacity="0.7"')
    if feat == "rings":
        # the front half of the ring passes over the ball
        body += path("M%g %g A%g %g 0 0 0 %g %g" % (cx - w / 2 + 4, cy, w / 2 - 4, rr * 0.36, cx + w / 2 - 4, cy),
                     stroke=INK, sw=LINE + 8)
        body += path("M%g %g A%g %g 0 0 0 %g %g" % (cx - w / 2 + 4, cy, w / 2 - 4, rr * 0.36, cx + w / 2 - 4, cy),
                     stroke="#cdb37a", sw=8)
        body += path("M%g %g A%g %g 0 0 0 %g %g" % (cx - w / 2 + 8, cy, w / 2 - 8, rr * 0.33, cx + w / 2 - 8, cy),
                     stroke="#f1e0ad", sw=2)
    if feat == "tilted":
        body += ellipse(cx, cy, rr * 0.3, rr * 1.15, "none", stroke="#e4f8f6", sw=2, extra=' opacity="0.8"')
    return doc(w, h, body, defs)


def light_svg(w=480, h=520):
    """The light of arrival: a soft warm glow with rays."""
    defs = rad_grad("g", [(0, "#fffbea", 1), (0.3, GOLD_LIGHT, 0.75), (0.7, GOLD, 0.2), (1, GOLD, 0)], 0.5, 0.5, 0.5)
    body = '<rect width="%g" height="%g" fill="url(#g)"/>' % (w, h)
    cx, cy = w / 2, h / 2
    rays = ""
    r = rng(8)
    for i in range(24):
        a = i * math.pi / 12 + r.uniform(-0.05, 0.05)
        a2 = a + r.uniform(0.04, 0.1)
        L = min(w, h) * r.uniform(0.38, 0.5)
        rays += path("M%g %g L%g %g L%g %g Z" % (cx, cy, cx + L * math.cos(a), cy + L * math.sin(a),
                                                 cx + L * math.cos(a2), cy + L * math.sin(a2)),
                     fill="#fff7d6", stroke=None)
    defs += blur_filter("soft", 5)
    body += '<g opacity="0.55" filter="url(#soft)">%s</g>' % rays
    body += circle(cx, cy, 40, "#fffdf2", stroke=None, extra=' opacity="0.8" filter="url(#soft)"')
    return doc(w, h, body, defs)
