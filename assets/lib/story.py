"""The 70 story pictures: two snapshots of each scene of the hero's life, as pages of an album.

Picture n of folder s shows while the hero crosses section n of stage s, so each pair (n, n+2)
shows the episode whose sentences stand on the sections around it. They sit behind the hero at
half opacity, so each is a simple, bold snapshot on photo paper with a short caption; the
paper yellows with age in the early stages and turns grey in the last.
"""
from style import *
from people import person, KINDS, PHONE_COLOUR

PW, PH = 212, 172  # photo area inside the 240 x 240 print
# The year each snapshot was taken, by stage and then by picture 1, 3, ... 19; None for a picture
# that is not a snapshot of the time (a thought about later life). Born in the winter of 1968,
# the hero marries at 28 (1996) and loses his job of twenty years in the spring of 2015.
YEARS = [
    [1968, 1968, 1969, 1969, 1970, 1970, 1971, 1971, 1972, 1972],
    [1973, None, 1975, 1975, 1976, 1976, 1978, 1978, 1979, 1979],
    [1981, 1982, 1982, 1982, 1984, 1984, 1985, 1985, 1986, 1987],
    [1987, 1987, 1987, 1987, 1990, 1990, 1990, 1990, 1991, 1991],
    [1991, 1991, 1992, 1992, 1993, 1994, 1994, 1995, 1996, 1996],
    [1997, 1997, 1998, 2000, 2001, 2001, 2009, 2010, 2014, 2014],
    [2015, 2015, 2015, 2015, 2015, 2015, 2016, 2016, 2016, 2016],
]
# photo tint of each stage: old sepia to a dim grey-blue present
TINTS = [("#c8965a", 0.26), ("#c8a05a", 0.2), ("#b8a070", 0.14), ("#a0a08a", 0.1), ("#9aa0a8", 0.08),
         ("#8a9ab0", 0.12), ("#5a6478", 0.26)]


# ---- backgrounds (photo coordinates) -------------------------------------------------------

def sky(top="#bcd6ea", bottom="#f4e6cf"):
    return ('<linearGradient id="skyg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient><rect width="%g" height="%g" fill="url(#skyg)"/>'
            % (top, bottom, PW, PH))


def ground(y, colour="#a8c47a", line=True):
    return '<rect y="%g" width="%g" height="%g" fill="%s"/>' % (y, PW, PH - y, colour) + (
        path("M0 %g H%g" % (y, PW), sw=LINE_THIN) if line else "")


def room(wall="#f1dcc0", floor="#c8a27a", window=True, night=False, view=None):
    """A room with its window at the top right; view is the colour of the sky in it."""
    out = '<rect width="%g" height="%g" fill="%s"/>' % (PW, PH, wall)
    for i in range(0, PW, 18):
        out += path("M%g 0 V%g" % (i, PH * 0.72), stroke=mix(wall, INK, 0.08), sw=1)
    out += ground(PH * 0.72, floor)
    if window:
        out += rrect(128, 18, 62, 54, 3, view or ("#23264a" if night else "#cfe6f2"), sw=LINE_THIN)
        out += path("M159 18 V72 M128 45 H190", sw=LINE_THIN)
        if night:
            out += circle(176, 32, 6, GOLD_LIGHT, stroke=None)
    return out


def tree(x, y, s=1.0, blossom=False, bare=False):
    out = path("M%g %g V%g" % (x, y, y - 40 * s), stroke="#7a5638", sw=7 * s) + path("M%g %g V%g" % (x, y, y - 40 * s), stroke=INK, sw=1)
    if not bare:
        c = "#f6c3cf" if blossom else "#7fae62"
        for dx, dy, rr in ((-14, -48, 16), (12, -50, 15), (0, -64, 17), (-4, -40, 14)):
            out += circle(x + dx * s, y + dy * s, rr * s, c, sw=LINE_THIN)
    else:
        out += path("M%g %g l-12 -14 M%g %g l10 -16" % (x, y - 30 * s, x, y - 36 * s), stroke="#7a5638", sw=3 * s)
    return out


def ferris_wheel(x, y, r):
    out = path("M%g %g L%g %g L%g %g" % (x - r * 0.5, y + r * 1.35, x, y, x + r * 0.5, y + r * 1.35), sw=LINE_THIN)
    out += circle(x, y, r, "none", stroke=INK, sw=LINE_THIN)
    for i in range(8):
        a = i * math.pi / 4
        cx, cy = x + r * math.cos(a), y + r * math.sin(a)
        out += path("M%g %g L%g %g" % (x, y, cx, cy), sw=1)
        out += rrect(cx - 5, cy, 10, 9, 2, [CORAL, GOLD, TEAL, "#a58fd0"][i % 4], sw=1.2)
    return out


def panda_ride(x, y, s=1.0, rider=None, faded=False):
    """The coin-operated panda of the amusement park; faded, as the son finds it years later."""
    white, black, rail = ("#e6e0d2", "#6a6060", mix(GOLD, "#c8c0b0", 0.6)) if faded else ("#fbfaf5", "#2b2525", GOLD)
    out = ellipse(x, y - 18 * s, 30 * s, 18 * s, white, sw=LINE_THIN)
    for dx in (-18, 16):
        out += rrect(x + dx * s - 5 * s, y - 8 * s, 10 * s, 10 * s, 3 * s, black, sw=LINE_HAIR)
    out += circle(x + 30 * s, y - 32 * s, 14 * s, white, sw=LINE_THIN)
    out += circle(x + 22 * s, y - 44 * s, 5 * s, black, stroke=None) + circle(x + 38 * s, y - 44 * s, 5 * s, black, stroke=None)
    out += ellipse(x + 25 * s, y - 32 * s, 3.5 * s, 4.5 * s, black, stroke=None) + ellipse(x + 35 * s, y - 32 * s, 3.5 * s, 4.5 * s, black, stroke=None)
    out += circle(x + 30 * s, y - 26 * s, 1.6 * s, black, stroke=None)
    out += rrect(x - 30 * s, y - 2 * s, 70 * s, 5 * s, 2, rail, sw=LINE_HAIR)
    if rider:
        out = out + person(x - 4 * s, y - 22 * s, s * 0.9, rider, "joy", "joy")
        out += ellipse(x - 4 * s, y - 26 * s, 16 * s, 6 * s, CORAL_DARK, sw=LINE_THIN)
    return out


def paper(x, y, w, h, lines=(), angle=0.0, big="", big_colour=CORAL_DARK, fill="#fffdf6", size=11):
    out = rrect(-w / 2, -h / 2, w, h, 2, fill, sw=LINE_THIN)
    for i, s in enumerate(lines):
        out += text(0, -h / 2 + size + 3 + i * (size + 4), s, size, fill=INK)
    if big:
        out += text(0, h * 0.15, big, min(26, w / max(1, len(big)) * 0.78), fill=big_colour, weight=0.8)
    return group(out, "translate(%g %g) rotate(%g)" % (x, y, angle))


def bubble(x, y, s, size=16, w=None):
    w = w or len(s) * size + 16
    out = rrect(x - w / 2, y - size, w, size * 2, size, "#ffffff", sw=LINE_THIN)
    out += path("M%g %g l-6 12 l12 -12" % (x - 4, y + size - 1), fill="#ffffff", sw=LINE_THIN)
    out += text(x, y, s, size, fill=INK, weight=0.5)
    return out


def heart(x, y, s, colour="#e85a6a", broken=False):
    d = "M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z" % (
        x, y + s, x - s * 1.6, y, x - s * 0.9, y - s * 1.2, x, y - s * 0.45, x + s * 0.9, y - s * 1.2, x + s * 1.6, y, x, y + s)
    out = path(d, fill=colour, sw=LINE_THIN)
    if broken:
        out += path("M%g %g l-4 8 l6 6 l-5 8" % (x, y - s * 0.45), stroke="#ffffff", sw=2.5)
    return out


def house(x, y, s=1.0, colour="#f2e2c4", roof="#b85a4a"):
    out = rrect(x - 30 * s, y - 40 * s, 60 * s, 40 * s, 0, colour, sw=LINE_THIN)
    out += path("M%g %g L%g %g L%g %g Z" % (x - 38 * s, y - 38 * s, x, y - 66 * s, x + 38 * s, y - 38 * s), fill=roof, sw=LINE_THIN)
    out += rrect(x - 8 * s, y - 22 * s, 16 * s, 22 * s, 1, "#8a6a4a", sw=LINE_HAIR)
    out += rrect(x + 14 * s, y - 32 * s, 11 * s, 10 * s, 1, "#cfe6f2", sw=LINE_HAIR)
    return out


def school(x=96, y=112):
    """The primary school seen over its fence: a long low building with a clock."""
    out = rrect(x, y - 52, 116, 52, 0, "#efe6d6", sw=LINE_THIN)
    for i in range(2):
        for j in range(6):
            out += rrect(x + 8 + j * 18, y - 44 + i * 22, 10, 12, 1, "#cfe0ea", sw=0.8)
    out += rrect(x + 46, y - 70, 24, 20, 0, "#efe6d6", sw=LINE_THIN) + circle(x + 58, y - 60, 6, "#ffffff", sw=LINE_HAIR)
    out += path("M%g %g v-4 M%g %g h3" % (x + 58, y - 60, x + 58, y - 60), sw=1)
    return out


def fence(y):
    """The wire fence along the schoolyard, its top at y."""
    out = path("M0 %g H%g M0 %g H%g" % (y, PW, y + 14, PW), stroke=mix(INK, "#ffffff", 0.4), sw=1.2)
    for x in range(4, PW, 22):
        out += path("M%g %g v%g" % (x, y - 2, 20), stroke=mix(INK, "#ffffff", 0.3), sw=1.6)
    return out


def flowers(x, y, n=5):
    """A row of flowers planted along the foot of a wall."""
    out = ""
    for i in range(n):
        fx = x + i * 11
        out += path("M%g %g v-10" % (fx, y), stroke="#5a8a4a", sw=1.4)
        out += circle(fx, y - 12, 3.2, ["#f28ba0", GOLD, "#ffffff", "#a58fd0"][i % 4], sw=0.8)
    return out


def building(x, y, w, h, colour="#c9cdd6", sign=""):
    out = rrect(x, y - h, w, h, 0, colour, sw=LINE_THIN)
    for iy in range(int(y - h + 8), int(y - 12), 14):
        for ix in range(int(x + 6), int(x + w - 8), 14):
            out += rrect(ix, iy, 8, 8, 1, "#e8f1f6", sw=0.8)
    if sign:
        out += rrect(x + w / 2 - len(sign) * 7 - 4, y - h - 16, len(sign) * 14 + 8, 18, 2, PAPER, sw=LINE_HAIR)
        out += text(x + w / 2, y - h - 7, sign, 12, fill=INK, weight=0.4)
    return out


def table(x, y, w, items=""):
    return rrect(x - w / 2, y, w, 8, 2, "#a87a52", sw=LINE_THIN) + path("M%g %g v20 M%g %g v20" % (x - w / 2 + 8, y + 8, x + w / 2 - 8, y + 8), sw=LINE_THIN) + items


def graph(x, y, up):
    out = rrect(x, y, 70, 54, 3, "#ffffff", sw=LINE_THIN)
    pts = [(x + 8, y + 44), (x + 24, y + 36), (x + 38, y + 40), (x + 60, y + 10)] if up else \
        [(x + 8, y + 12), (x + 24, y + 18), (x + 38, y + 14), (x + 60, y + 46)]
    out += path(poly(pts), stroke=TEAL_DARK if up else CORAL_DARK, sw=3)
    ex, ey = pts[-1]
    out += path("M%g %g l-8 %g M%g %g l-9 -1" % (ex, ey, 3 if up else -3, ex, ey), stroke=TEAL_DARK if up else CORAL_DARK, sw=3)
    return out


def desk_phone(x, y, s=1.0, ringing=False):
    """A push-button telephone standing on a surface at y; without its handset when it is in use."""
    out = path("M%g %g L%g %g Q%g %g %g %g L%g %g Z" % (x - 18 * s, y, x - 13 * s, y - 16 * s, x, y - 19 * s, x + 13 * s, y - 16 * s,
                                                       x + 18 * s, y), fill=PHONE_COLOUR, sw=LINE_THIN)
    for i in range(6):
        out += rrect(x - 7.5 * s + (i % 3) * 5.5 * s, y - 12 * s + (i // 3) * 5 * s, 3.6 * s, 3 * s, 0.8, mix(PHONE_COLOUR, INK, 0.3), stroke=None)
    if ringing:
        out += rrect(x - 20 * s, y - 27 * s, 40 * s, 8 * s, 4 * s, PHONE_COLOUR, sw=LINE_THIN)
        for sx in (-1, 1):
            out += path("M%g %g q%g %g 0 %g M%g %g q%g %g 0 %g" % (x + sx * 24 * s, y - 32 * s, sx * 5 * s, 5 * s, 10 * s,
                                                                x + sx * 30 * s, y - 35 * s, sx * 7 * s, 8 * s, 16 * s), sw=1.5)
    return out


def cord(x1, y1, x2, y2, turns=7):
    """The coiled cord from a telephone to its handset."""
    d = "M%g %g" % (x1, y1)
    for i in range(turns):
        ax, ay = x1 + (x2 - x1) * (i + 0.5) / turns, y1 + (y2 - y1) * (i + 0.5) / turns
        bx, by = x1 + (x2 - x1) * (i + 1) / turns, y1 + (y2 - y1) * (i + 1) / turns
        d += " Q%g %g %g %g" % (ax + 4, ay + 4, bx, by)
    return path(d, stroke=mix(PHONE_COLOUR, INK, 0.35), sw=1.4)


def umbrella(x, y, r, colour=CORAL, handle=None):
    return (path("M%g %g A%g %g 0 0 1 %g %g Z" % (x - r, y, r, r * 0.8, x + r, y), fill=colour, sw=LINE_THIN)
            + path("M%g %g v%g q0 6 -6 6" % (x, y, handle or r * 1.1), sw=LINE_THIN))


def campfire(x, y):
    """Logs and a flame on the ground at night, with the glow they throw."""
    out = ellipse(x, y - 2, 30, 9, FLAME_ORANGE, stroke=None, extra=' opacity="0.3"')
    out += path("M%g %g l26 -8 M%g %g l-26 -8" % (x - 13, y, x + 13, y), stroke="#7a5638", sw=5)
    out += path("M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z" % (x - 9, y - 4, x - 10, y - 16, x - 2, y - 28, x + 1, y - 18, x + 5, y - 22,
                                                                  x + 11, y - 12, x + 9, y - 4), fill=FLAME_ORANGE, sw=LINE_HAIR)
    out += path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (x - 4, y - 4, x - 5, y - 12, x, y - 18, x + 5, y - 11, x + 4, y - 4),
                fill=FLAME_YELLOW, stroke=None)
    return out


def counter(x, y, w, h, colour="#b08a62"):
    """A table or counter seen from the front: it hides whoever stands behind it below its top."""
    return rrect(x, y, w, h, 2, colour, sw=LINE_THIN) + path("M%g %g h%g" % (x, y + 5, w), stroke=mix(colour, INK, 0.3), sw=1)


def cup(x, y):
    return path("M%g %g h10 l-1.5 8 h-7 Z" % (x - 5, y - 8), fill="#ffffff", sw=LINE_HAIR) + path("M%g %g q4 0 3 4" % (x + 4.5, y - 6), sw=1)


def shelves(x, y, w, rows, seed):
    """Shop shelves filled with small packets of every colour, the top shelf at y."""
    r = rng(seed)
    out = rrect(x, y - 4, w, rows * 24 + 6, 2, "#e6e2da", sw=LINE_THIN)
    for i in range(rows):
        sy = y + 18 + i * 24
        px = x + 4
        while px < x + w - 10:
            pw, ph = r.uniform(6, 11), r.uniform(9, 16)
            out += rrect(px, sy - ph, pw, ph, 1, r.choice([CORAL, GOLD, TEAL, "#a58fd0", "#7fae62", "#f6efe6"]), sw=0.8)
            px += pw + 1.5
        out += path("M%g %g h%g" % (x, sy, w), sw=LINE_HAIR)
    return out


def register(x, y):
    out = rrect(x - 16, y - 16, 32, 16, 2, "#c9cdd6", sw=LINE_HAIR) + rrect(x - 10, y - 28, 20, 10, 2, "#5a6478", sw=LINE_HAIR)
    out += rrect(x - 7, y - 26, 14, 5, 1, "#9fe0a8", stroke=None)
    return out


def rain(seed, dark=False):
    r = rng(seed)
    return "".join(path("M%g %g l-4 10" % (r.uniform(0, PW), r.uniform(0, PH)), stroke="#8fb0cc" if not dark else "#6a7a90", sw=1.4)
                   for _ in range(40))


def window_snow(seed):
    """Snow falling past the window of a room, and lying on the sill outside."""
    r = rng(seed)
    out = "".join(circle(r.uniform(131, 187), r.uniform(21, 62), r.uniform(1.0, 2.0), "#ffffff", stroke=None) for _ in range(18))
    return out + path("M130 70 Q144 62 159 66 Q174 61 188 68 V70 Z", fill="#ffffff", stroke=None)


def snow(seed):
    r = rng(seed)
    return "".join(circle(r.uniform(0, PW), r.uniform(0, PH), r.uniform(1, 2.6), "#ffffff", stroke=None) for _ in range(45))


def petals(seed):
    r = rng(seed)
    return "".join(ellipse(r.uniform(0, PW), r.uniform(0, PH * 0.7), 2.6, 1.6, "#f6c3cf", stroke=None) for _ in range(24))


def cans(x, y, n):
    return "".join(rrect(x + i * 13, y - (i % 2) * 3, 10, 18, 2, ["#c9cdd6", "#e6c24a"][i % 2], sw=LINE_HAIR) for i in range(n))


def wallet(x, y, open_=True):
    out = rrect(x, y, 48, 30, 5, "#7a5638", sw=LINE_THIN)
    if open_:
        out += rrect(x + 5, y + 6, 38, 6, 2, "#5a3e28", stroke=None)
        out += path("M%g %g q6 -10 12 0" % (x + 50, y + 8), stroke=mix(INK, "#ffffff", 0.5), sw=1.2)
    return out


def coins(x, y, s=1.0):
    """Small change: a ten-yen coin and a few one-yen coins, lying flat at y."""
    out = ""
    for dx, dy, r, colour in ((0, 0, 7, "#c8844a"), (13, 2, 6, "#d8dade"), (24, -1, 6, "#d8dade"), (8, -8, 6, "#d8dade")):
        out += ellipse(x + dx * s, y + dy * s, r * s, r * 0.55 * s, colour, sw=LINE_HAIR)
        out += ellipse(x + dx * s, y + dy * s, r * 0.55 * s, r * 0.3 * s, "none", stroke=mix(colour, INK, 0.35), sw=0.7)
    return out


def portrait(x, y, kind):
    """A framed head-and-shoulders portrait: the sitter's head a little above the frame's middle,
    the rest of the figure cut off by the frame, as in a real one."""
    clip = "portrait%d_%d" % (round(x), round(y))
    out = '<clipPath id="%s"><rect x="%g" y="%g" width="36" height="44" rx="2"/></clipPath>' % (clip, x - 18, y - 22)
    out += rrect(x - 18, y - 22, 36, 44, 2, "#fbf5ea", stroke=None)
    hgt = KINDS[kind][0]
    if kind == "baby":
        scale, head = 1.1, 0.55
    elif hgt < 0.7:
        scale, head = 0.62 / hgt, 0.6 + 0.21 * 0.95
    else:
        scale, head = 0.62 / hgt, 0.68 + 0.16 * 0.95
    feet = y - 6 + head * 100 * scale * hgt
    sitter = group(person(0, 0, scale, kind, "stand", "happy"), "translate(%g %g)" % (x, feet))
    out += '<g clip-path="url(#%s)">%s</g>' % (clip, sitter)
    out += rrect(x - 18, y - 22, 36, 44, 2, "none", sw=LINE_THIN)
    out += path("M%g %g l10 0 l-10 10 Z" % (x + 8, y - 22), fill=INK, stroke=None)
    return out


def piano(x, y):
    """An upright piano standing on the floor at y, its keyboard open: x is its left side."""
    out = rrect(x, y - 78, 96, 78, 3, "#2a2220", sw=LINE_THIN)
    out += rrect(x + 6, y - 72, 84, 26, 2, "#3a302c", sw=LINE_HAIR)
    out += paper(x + 48, y - 60, 30, 20, [], 0, "", fill="#fffdf6")
    out += text(x + 48, y - 61, "♪♫", 9, fill=INK)
    out += rrect(x - 4, y - 44, 104, 6, 1, "#2a2220", sw=LINE_HAIR)
    out += rrect(x - 2, y - 38, 100, 12, 1, "#fbfaf5", sw=LINE_HAIR)
    for i in range(1, 14):
        out += path("M%g %g v12" % (x - 2 + i * 100 / 14, y - 38), stroke=mix(INK, "#ffffff", 0.4), sw=0.7)
    for i in (1, 2, 4, 5, 6, 8, 9, 11, 12, 13):
        out += rrect(x - 2 + i * 100 / 14 - 2.2, y - 38, 4.4, 7, 0.6, INK, stroke=None)
    out += rrect(x + 4, y - 26, 88, 22, 2, "#2a2220", sw=LINE_HAIR)
    out += rrect(x + 30, y - 4, 36, 4, 1, GOLD, sw=LINE_HAIR)
    return out


def spotlight(x):
    return path("M%g 0 L%g %g L%g %g Z" % (x, x - 50, PH, x + 50, PH), fill="#fff4c8", stroke=None, extra=' opacity="0.35"')


def cake(x, y):
    out = rrect(x - 20, y - 18, 40, 18, 3, "#fbeede", sw=LINE_THIN) + path("M%g %g h40" % (x - 20, y - 12), stroke="#e85a6a", sw=3)
    for i in range(3):
        out += rrect(x - 10 + i * 9, y - 28, 3, 10, 1, "#9fd4f0", sw=0.8) + ellipse(x - 8.5 + i * 9, y - 31, 2, 3, GOLD, stroke=None)
    return out


def sun(x, y, r, colour="#fbd36a"):
    return circle(x, y, r, colour, sw=LINE_THIN)


def moon(x, y, r):
    return circle(x, y, r, GOLD_LIGHT, sw=LINE_THIN) + circle(x + r * 0.5, y - r * 0.3, r * 0.85, "#23264a", stroke=None)


def tin_box(x, y):
    """The time capsule: a biscuit tin with its lid on."""
    return rrect(x, y, 40, 24, 3, "#b8c2c8", sw=LINE_THIN) + rrect(x - 2, y - 6, 44, 7, 2, "#9aa6ae", sw=LINE_THIN)


def truck_lights():
    return (rrect(40, 60, 140, 80, 6, "#3a3a46", sw=LINE_THIN)
            + circle(70, 120, 14, "#fff2a8", sw=LINE_THIN) + circle(150, 120, 14, "#fff2a8", sw=LINE_THIN)
            + path("M70 120 L0 172 M150 120 L212 172", stroke="#fff2a8", sw=18, extra=' opacity="0.25"'))


def incense(x, y):
    out = rrect(x - 12, y - 8, 24, 10, 3, "#9a8a6a", sw=LINE_HAIR)
    for i in range(3):
        out += path("M%g %g q-4 -10 0 -20 q4 -10 0 -20" % (x - 5 + i * 5, y - 8), stroke="#cfc8c0", sw=1.2)
    return out


def tv(x, y, game=True):
    out = rrect(x, y, 64, 48, 5, "#5a5050", sw=LINE_THIN) + rrect(x + 6, y + 5, 52, 36, 3, "#6fc2e8" if game else "#3a4a5a", stroke=None)
    if game:
        out += rrect(x + 14, y + 24, 8, 8, 0, GOLD, stroke=None) + rrect(x + 40, y + 14, 8, 8, 0, CORAL, stroke=None)
        out += rrect(x + 6, y + 34, 52, 7, 0, "#7fae62", stroke=None)
    return out


# ---- the album -----------------------------------------------------------------------------

def P(*items):
    return "".join(items)


def scene(s, n):
    """(background and cast, caption) of picture n of folder s."""
    if s == 0:
        return {
            1: (P(room("#e9d8c8", "#b89070", view="#b8c8d8"), window_snow(1), person(70, 150, 1.0, "mother", "hold", "happy"),
                  person(62, 112, 0.8, "baby", mood="closed")), "冬の朝、生まれた"),
            3: (P(room("#efd9c0"), person(50, 156, 0.95, "father", "joy", "joy"), person(108, 156, 0.95, "mother", "hold", "happy"),
                  person(100, 118, 0.7, "baby"), person(170, 156, 0.9, "grandma", "stand", "happy")), "みんな笑っていた"),
            5: (P(room("#f3e0c6"), person(106, 158, 1.0, "toddler", "reach", "surprised")), "10ヶ月、最初の一歩"),
            7: (P(room("#f3e0c6"), person(50, 156, 0.9, "father", "reach", "joy"), person(150, 156, 0.9, "mother", "joy", "joy"),
                  person(100, 158, 1.0, "toddler", "reach", "happy")), "泣かずに立った"),
            9: (P(room("#f1dcc0"), person(140, 156, 0.95, "father", "joy", "joy"), person(70, 158, 1.0, "toddler", "wave", "happy"),
                  bubble(66, 40, "パパ", 13)), "初めての言葉"),
            11: (P(room("#f1dcc0", window=False), table(106, 118, 160, cake(106, 118)), person(40, 156, 0.85, "neighbour", "joy", "joy"),
                   person(176, 156, 0.85, "neighbour", "joy", "joy"), person(80, 156, 0.85, "father", "joy", "joy"),
                   person(134, 156, 0.85, "mother", "joy", "joy")), "ご近所さんとお祝い"),
            13: (P(sky(), ground(140), ferris_wheel(150, 64, 46), person(60, 162, 0.95, "father", "stand", "happy"),
                   person(90, 162, 1.0, "boy", "joy", "joy")), "3歳の誕生日"),
            15: (P(sky(), ground(140), ferris_wheel(176, 58, 30), panda_ride(90, 158, 1.3, rider="boy")), "大好きだったパンダ"),
            17: (P(room("#3c3f6a", "#2c2e4a", night=True), rrect(80, 118, 120, 26, 6, "#f2ecd8", sw=LINE_THIN),
                   person(70, 160, 0.95, "mother", "hold", "closed"), bubble(150, 70, "♪", 16, 40),
                   circle(170, 114, 12, SKIN, sw=LINE_THIN)), "母の子守歌"),
            19: (P(room("#3c3f6a", "#2c2e4a", night=True), rrect(30, 120, 120, 28, 8, "#f2ecd8", sw=LINE_THIN),
                   circle(52, 118, 13, SKIN, sw=LINE_THIN), path("M46 118 q3 2 6 0 M54 118 q3 2 6 0", sw=1.2),
                   rrect(60, 116, 86, 30, 8, "#9fb8e0", sw=LINE_THIN),
                   path("M156 140 Q176 120 196 140 Z", fill=GOLD, sw=LINE_THIN), ellipse(176, 141, 24, 5, GOLD, sw=LINE_THIN),
                   rrect(160, 96, 30, 24, 4, "#6fb0d0", sw=LINE_THIN), path("M165 96 q10 -14 20 0", sw=1.5),
                   text(120, 60, "Zzz", 14, fill=GOLD_LIGHT)), "明日から幼稚園"),
        }[n]
    if s == 1:
        return {
            1: (P(sky(), ground(130), person(50, 160, 1.0, "kid", "joy", "joy"), person(106, 160, 1.0, "boy", "joy", "joy"),
                  person(162, 160, 1.0, "kid", "joy", "joy"), sun(180, 30, 14)), "すぐ友達になれた"),
            3: (P(sky("#c8d4e0", "#e8e0d0"), ground(130),
                  person(60, 166, 1.0, "hero", "stand", "sad"), person(150, 160, 0.9, "kid", "joy", "joy"),
                  person(184, 160, 0.9, "kid", "joy", "joy")), "大人になると"),
            5: (P(sky(), ground(140), building(20, 140, 120, 90, "#efe6d6", "入学式"), tree(176, 140, 1.0, blossom=True), petals(3),
                  person(160, 168, 1.0, "boy", "stand", "happy", carry="satchel")), "一年生"),
            7: (P(room("#f3e0c6", window=False), rrect(128, 22, 62, 116, 4, "#a87a52", sw=LINE_THIN), rrect(134, 28, 50, 104, 2, "#d6e8ee", sw=LINE_HAIR),
                  person(159, 126, 0.75, "boy", "stand", "happy", carry="satchel"), path("M140 36 l12 -6 M140 48 l22 -12", stroke="#ffffff", sw=2),
                  person(80, 164, 1.3, "boy", "back", carry="satchel"), sparkle(48, 72, 7, GOLD), sparkle(114, 64, 6, GOLD)), "新しいランドセル"),
            9: (P(room("#e8e4d6", "#b8a888"), rrect(40, 16, 132, 56, 2, "#3f5a4a", sw=LINE_THIN), text(106, 28, "2年1組", 11, fill="#f4f0e0"),
                  text(106, 50, "3×4＝", 14, fill="#f4f0e0"), rrect(56, 122, 100, 8, 2, "#a87a52", sw=LINE_THIN),
                  path("M66 130 v30 M146 130 v30", sw=LINE_THIN), person(106, 150, 1.1, "boy", "back", carry="satchel")), "二年生になって"),
            11: (P(sky(), ground(110, "#c8a87a"), path("M0 140 H212", stroke="#ffffff", sw=2), person(44, 160, 0.9, "kid", "reach", "joy"),
                   person(92, 156, 0.9, "kid", "reach", "joy"), person(180, 162, 0.9, "boy", "reach", "cry")), "かけっこはいつもびり"),
            13: (P(sky(), ground(130), circle(106, 110, 40, "#e8dcc0", stroke=INK, sw=LINE_THIN, extra=' stroke-dasharray="4 5"'),
                   person(80, 150, 1.0, "boy", "fist", "angry"), person(136, 150, 1.0, "bully", "fist", "shout"),
                   text(106, 40, "ボカッ", 20, fill=CORAL_DARK, weight=1)), "初めてのけんか"),
            15: (P(room("#f1dcc0"), person(80, 160, 1.0, "mother", "hold", "sad"), person(116, 160, 1.0, "boy", "cry", "cry")), "母のそばで泣いた"),
            17: (P(room("#efe6d6", "#b8a888"), rrect(40, 110, 140, 10, 2, "#a87a52", sw=LINE_THIN),
                   paper(106, 80, 132, 50, ["立派な大人になった僕は", "人を助けて生きている"], 3, size=10)), "未来の自分への手紙"),
            19: (P(sky(), school(y=120), ground(120, "#9a7a58"), fence(100), tree(150, 122, 1.2), tin_box(70, 136), path("M60 160 q30 -10 60 0", stroke="#6a4a30", sw=3),
                   person(40, 164, 0.9, "boy", "reach", "happy")), "校庭の隅に埋めた"),
        }[n]
    if s == 2:
        return {
            1: (P(room("#e6e8ee", "#b8b0a0"), person(150, 160, 1.0, "girl", "stand", "happy"), heart(70, 60, 16),
                  person(60, 160, 1.0, "student", "stand", "shy")), "初恋"),
            3: (P(sky("#9aa4b4", "#c8c8c8"), ground(140, "#8a8a8a"), rain(4), person(106, 162, 1.1, "student", "stand", "sad"),
                  heart(160, 60, 14, broken=True)), "実らなかった"),
            5: (P(sky(), ground(110, "#c8a87a"), person(106, 160, 1.1, "student", "reach", "surprised"),
                  circle(112, 154, 5, "#ffffff", sw=LINE_HAIR), path("M112 154 l40 6", stroke=INK, sw=1, extra=' stroke-dasharray="3 3"')), "またエラー"),
            7: (P(sky(), ground(110, "#c8a87a"), person(60, 160, 1.1, "boss", "point", "shout"), bubble(120, 40, "コラー！", 16),
                  person(150, 160, 1.0, "student", "stand", "cry", bow=12)), "毎日しかられた"),
            9: (P(room("#eef0ea", "#c8c4b4", window=False), rrect(60, 8, 92, 18, 2, TEAL, sw=LINE_HAIR), text(106, 17, "コンビニ", 12, fill="#ffffff", weight=0.4),
                  shelves(8, 40, 108, 3, 9), person(74, 164, 1.0, "clerk", "reach", "tired"), rrect(100, 106, 10, 13, 1, CORAL, sw=0.8),
                  counter(128, 110, 80, 40), register(160, 110)), "初めてのバイト"),
            11: (P(room("#efe6d6", "#b8a888"), paper(106, 86, 100, 70, ["給料"], -6, "", fill="#f5ecd4"),
                   text(106, 100, "￥", 30, fill=TEAL_DARK, weight=1), person(180, 160, 0.9, "student", "joy", "joy")), "自分で稼いだお金"),
            13: (P(room("#3c3f6a", "#2c2e4a", night=True), tv(70, 70), person(100, 164, 1.0, "student", "back")), "ゲームに夢中"),
            15: (P(room("#f1dcc0"), tv(120, 80, game=False), person(50, 160, 0.95, "father", "point", "angry"),
                   person(90, 160, 0.9, "mother", "stand", "angry"), bubble(70, 34, "勉強しなさい", 12)), "怒られた"),
            17: (P(room("#e6e8ee", "#b8b0a0"), rrect(20, 14, 96, 44, 2, "#3f5a4a", sw=LINE_THIN),
                   person(146, 118, 0.62, "student", "stand", "happy"), person(167, 118, 0.62, "student", "joy", "joy"), person(188, 118, 0.62, "student", "stand", "happy"),
                   counter(136, 104, 64, 18), person(70, 168, 1.0, "student", "hold", "sad"), counter(30, 128, 80, 40),
                   rrect(56, 118, 28, 12, 2, "#ffffff", sw=LINE_HAIR), path("M60 124 h20 M70 118 v12", stroke=INK, sw=0.8)), "ひとりの昼休み"),
            19: (P(sky(), ground(140), tree(22, 140, 0.9, blossom=True), petals(8), person(52, 164, 0.85, "student", "hold", "happy"),
                   rrect(44, 125, 16, 11, 2, "#3a3a46", sw=LINE_HAIR), circle(52, 130.5, 3, "#9fd4f0", sw=0.8),
                   person(88, 164, 0.8, "student", "joy", "joy"), person(110, 164, 0.8, "student", "stand", "happy"), person(132, 164, 0.8, "student", "joy", "joy"),
                   person(188, 166, 0.9, "student", "back"), rrect(198, 110, 5, 24, 2, "#8a3a3a", sw=LINE_HAIR)), "卒業式の日"),
        }[n]
    if s == 3:
        return {
            1: (P(room("#e6e2d8", "#a8a090", window=False), rrect(100, 20, 74, 104, 2, "#8a6a4a", sw=LINE_THIN), circle(164, 74, 3, GOLD, sw=LINE_HAIR),
                  paper(137, 58, 52, 40, ["ジャズ研", "部員募集"], 2), text(118, 14, "♪", 16, fill=INDIGO), text(186, 30, "♫", 14, fill=INDIGO),
                  person(60, 164, 1.0, "hero_young", "hold", "shy")), "ジャズのサークル"),
            3: (P('<rect width="212" height="172" fill="#2c2a44"/>', ground(150, "#4a3e50", line=False), spotlight(150), piano(20, 150),
                  person(158, 164, 1.0, "senpai", "reach", "happy"), heart(176, 40, 12)), "一つ上の先輩"),
            5: (P(sky("#1c1e40", "#3c3c6c"), stars(rng(35), PW, 100, 26, wrap=False, max_r=1.2), moon(176, 30, 12), ground(140, "#3a3e44"),
                  path("M8 140 L34 104 L60 140 Z", fill="#6a7a6a", sw=LINE_THIN), campfire(168, 152), person(80, 164, 1.0, "hero_young", "stand", "shy"),
                  person(124, 164, 1.0, "senpai", "stand", "happy"), heart(102, 50, 14)), "告白"),
            7: (P(sky(), ground(140), tree(30, 140, 0.9), person(86, 164, 1.0, "hero_young", "stand", "happy"),
                  person(126, 164, 1.0, "senpai", "stand", "happy"), heart(106, 40, 10)), "初めての彼女"),
            9: (P(sky("#c8d0dc", "#e8e4dc"), ground(150, "#a0a0a0"), building(10, 150, 50, 110), building(70, 150, 60, 130), building(150, 150, 56, 100),
                  person(106, 170, 1.0, "hero_young", "stand", "plain", carry="briefcase")), "就職活動"),
            11: (P(room("#e6e8ee", "#b8b0a0"), paper(70, 80, 70, 90, ["", ""], -8, "不採用"), paper(140, 90, 70, 90, ["", ""], 6, "不採用")), "不採用の山"),
            13: (P(room("#f1dcc0"), person(80, 160, 1.05, "hero_young", "joy", "shout"), bubble(88, 30, "僕ならだいじょうぶ", 12),
                   person(160, 160, 0.95, "senpai", "stand", "angry")), "強がってばかり"),
            15: (P(room("#e8dccb", "#9a7a5a", view="#c8d0da"), window_snow(15), person(60, 160, 1.0, "hero_young", "stand", "cry"),
                   counter(20, 112, 110, 40, "#8a5a3a"), cup(52, 112), cup(96, 112), person(170, 164, 0.85, "senpai", "back")), "彼女は去った"),
            17: (P(room("#efe6d6", "#b8a888"), paper(106, 84, 110, 110, ["採用通知", "営業職"], 2, "内定", TEAL_DARK)), "やっと一つ受かった"),
            19: (P(room("#f1dcc0"), rrect(20, 110, 44, 6, 2, "#a87a52", sw=LINE_THIN), path("M28 116 v44 M56 116 v44", sw=LINE_THIN),
                   desk_phone(42, 110), cord(54, 104, 107, 98), person(96, 160, 1.0, "mother", "phone", "cry", carry="receiver"),
                   bubble(150, 40, "よかった", 12)), "電話の向こうで母が泣いた"),
        }[n]
    if s == 4:
        return {
            1: (P(room("#dfe4ea", "#9aa0a8"), rrect(30, 110, 150, 12, 2, "#8a8f98", sw=LINE_THIN), paper(60, 90, 40, 40, [], -8),
                  paper(80, 80, 40, 40, [], 4), paper(70, 70, 40, 40, [], -2), person(150, 160, 1.0, "hero_young", "joy", "happy"),
                  sparkle(122, 70, 6, GOLD), sparkle(182, 62, 5, GOLD)), "根拠のない自信"),
            3: (P(room("#dfe4ea", "#9aa0a8"), person(60, 160, 1.0, "boss", "point", "angry"), person(140, 160, 1.0, "hero_young", "stand", "sad", bow=35),
                  bubble(60, 30, "またか", 13)), "失敗ばかり"),
            5: (P(room("#dfe4ea", "#9aa0a8"), graph(120, 40, True), person(70, 160, 1.0, "colleague", "joy", "joy")), "同期のあいつ"),
            7: (P(room("#dfe4ea", "#9aa0a8"), graph(30, 40, False), person(150, 160, 1.0, "hero_young", "stand", "sad")), "みじめだった"),
            9: (P(room("#dfe4ea", "#9aa0a8"), paper(106, 86, 80, 110, ["", ""], -3, "辞表")), "逃げるように辞めた"),
            11: (P(sky(), ground(150, "#a0a0a0"), building(110, 150, 80, 46, "#d8dee6", "事務所"), building(30, 150, 30, 70, "#c8ccd4"),
                   person(70, 170, 1.0, "hero_young", "stand", "tired", carry="briefcase")), "次の会社"),
            13: (P(room("#f2e0c8", "#b88a62"), table(106, 120, 120, rrect(80, 108, 12, 12, 2, "#ffffff", sw=LINE_HAIR) + rrect(120, 108, 12, 12, 2, "#ffffff", sw=LINE_HAIR)),
                   person(50, 160, 1.0, "hero_young", "stand", "happy"), person(162, 160, 1.0, "wife", "stand", "happy")), "妻と出会った"),
            15: (P(sky("#9aa4b4", "#c8ccd4"), ground(150, "#8a8a8a"), rain(15), person(140, 168, 1.0, "hero_young", "stand", "happy"),
                   path("M128 70 l-3 8 M152 64 l-3 8 M140 58 l-3 8", stroke="#6a8ab0", sw=1.6),
                   person(70, 168, 1.0, "wife", "hold", "happy"), umbrella(70, 74, 34, handle=56)), "傘を貸した日"),
            17: (P(sky("#cfe6f2", "#fbf0e0"), ground(150, "#c8e0a0"), building(40, 150, 60, 80, "#ffffff"), path("M70 70 V50", sw=3),
                   circle(70, 86, 6, GOLD, sw=LINE_HAIR), person(120, 170, 1.0, "hero_young", "stand", "happy"),
                   person(160, 170, 1.0, "bride", "stand", "happy", carry="bouquet")), "28の時、結婚"),
            19: (P(room("#f2e0c8", "#b88a62", view="#fbd9a8"),
                   person(46, 160, 1.0, "hero_young", "joy", "joy"), person(150, 160, 1.0, "wife", "joy", "joy"),
                   counter(62, 128, 88, 14, "#a87a52"), ellipse(90, 126, 10, 4, "#ffffff", sw=LINE_HAIR), ellipse(122, 126, 10, 4, "#ffffff", sw=LINE_HAIR),
                   heart(100, 50, 10), heart(68, 80, 7)), "一番幸せだった頃"),
        }[n]
    if s == 5:
        return {
            1: (P(room("#dfe4ea", "#9aa0a8", window=False), graph(20, 20, False), person(70, 160, 1.0, "hero_young", "reach", "surprised"),
                  counter(96, 112, 110, 40, "#8a8f98"), desk_phone(130, 112, 1.1, ringing=True), paper(178, 104, 30, 16, [], -4)), "妻からの電話"),
            3: (P(room("#dfe4ea", "#9aa0a8", window=False), person(70, 160, 1.0, "hero_young", "phone", "cry", carry="receiver"),
                  counter(96, 112, 110, 40, "#8a8f98"), desk_phone(130, 112, 1.1), cord(126, 104, 90, 96),
                  cloud(160, 50, 70, 44, fill="#ffffff", shade="#e8e4ea", seed=3), person(160, 66, 0.9, "baby", mood="joy"), heart(186, 36, 7)), "家族がふえる"),
            5: (P(room("#f6efe6", "#c8c0b0"), person(90, 150, 1.4, "baby", mood="closed"), person(160, 164, 1.0, "hero_young", "cry", "cry")), "息子が生まれた"),
            7: (P(sky(), ground(140), house(110, 150, 1.3), person(40, 168, 0.8, "hero_30s", "joy", "joy"), person(180, 168, 0.8, "wife", "hold", "happy"),
                  flowers(140, 162)), "無理して家を買った"),
            9: (P(sky(), ground(140), ferris_wheel(60, 64, 44), person(140, 164, 1.0, "hero_30s", "stand", "joy"), person(170, 164, 1.0, "son", "joy", "joy")), "息子と遊園地"),
            11: (P(sky(), ground(140), panda_ride(70, 158, 1.2, rider="son", faded=True), person(170, 164, 1.0, "hero_30s", "stand", "cry")), "パンダに乗る息子"),
            13: (P(room("#dfe4ea", "#9aa0a8"), graph(70, 40, False), text(60, 130, "給料", 16, fill=INK, weight=0.5),
                   path("M100 120 v30 m-8 -8 l8 8 l8 -8", stroke=CORAL_DARK, sw=3)), "不景気"),
            15: (P(room("#e6e0d6", "#a89a88", window=False), table(106, 120, 150, paper(80, 104, 50, 30, ["ローン"], -6) + paper(130, 100, 50, 30, ["請求書"], 8)),
                   person(106, 164, 1.0, "hero_40s", "cry", "sad")), "払えないローン"),
            17: (P('<rect width="212" height="172" fill="#1e2030"/>', truck_lights()), "その知らせ"),
            19: (P(room("#d6d2cc", "#8a8680", window=False), portrait(76, 70, "father_old"), portrait(136, 70, "mother_old"), incense(106, 130)), "両親が逝った"),
        }[n]
    return {
        1: (P(sky("#a8b0bc", "#d0d0d0"), ground(150, "#8a8a8a"), building(40, 150, 132, 58, "#c8ced6", "事務所"),
              rrect(92, 112, 28, 38, 1, "#8a8f98", sw=LINE_THIN), paper(106, 124, 22, 16, [], 0, "倒産", CORAL_DARK)), "会社が倒産した"),
        3: (P(sky("#a8b0bc", "#d0d0d0"), ground(150, "#8a8a8a"), person(106, 170, 1.1, "hero", "hold", "sad", carry="box")), "段ボール一つ"),
        5: (P(room("#d6d8de", "#9a9ca4"), paper(70, 70, 60, 70, [], -6, "不採用"), paper(140, 74, 60, 70, [], 5, "不採用"),
              person(106, 166, 0.9, "hero", "stand", "sad")), "この歳では"),
        7: (P(room("#d6d8de", "#9a9ca4", view="#dfe9f0"), sun(176, 30, 8, "#fbe6a0"), cans(40, 140, 6), person(70, 160, 1.0, "hero", "stand", "tired"),
              person(140, 160, 1.0, "wife", "back"), person(182, 162, 0.98, "son_teen", "back")), "酒ばかり"),
        9: (P(sky("#c8ccd4", "#e0dcd4"), school(), ground(130, "#9a8a70"), tree(150, 130, 1.3), fence(114), person(60, 164, 1.0, "hero", "stand", "sad")), "校庭の隅"),
        11: (P(sky("#c8ccd4", "#e0dcd4"), school(), ground(130, "#9a8a70"), fence(112),
               ellipse(86, 74, 74, 50, "#f4efe4", stroke=INK, sw=LINE_THIN, extra=' stroke-dasharray="4 5"'),
               paper(86, 74, 100, 58, ["未来の僕は", "正直で優しくて", "人を助けているはず"], -3, size=10), circle(150, 126, 3, "#f4efe4", stroke=INK, sw=LINE_HAIR),
               circle(162, 112, 5, "#f4efe4", stroke=INK, sw=LINE_HAIR), person(180, 168, 0.9, "hero", "cry", "cry")), "あの日の手紙"),
        13: (P(room("#d6d8de", "#9a9ca4"), counter(20, 120, 172, 40, "#a89a88"), wallet(60, 88), coins(130, 112, 1.2)), "小銭だけ"),
        15: (P(room("#d6d8de", "#9a9ca4", window=False), table(106, 110, 160), person(50, 160, 0.9, "hero", "stand", "sad"),
               person(118, 160, 0.9, "wife", "back"), person(172, 162, 0.9, "son_teen", "back")), "誰も話さない"),
        17: (P(sky("#9a8ac0", "#f6c8a8"), sun(106, 150, 30, "#f8c070"), building(0, 172, 40, 60, "#6a6488"), building(172, 172, 40, 80, "#6a6488"),
               person(106, 172, 1.1, "hero", "back")), "今朝、決めた"),
        19: (P(sky("#c8b8d8", "#fbe0c0"), portrait(50, 60, "baby"), portrait(106, 50, "boy"), portrait(160, 60, "hero"),
               person(106, 168, 0.66, "hero", "stand", "closed")), "笑って、泣いて"),
    }[n]


def story_svg(s, n):
    content, caption = scene(s, n)
    tint, amount = TINTS[s]
    angle = [-2.2, 1.6, -1.2, 2.0, -1.8, 1.2, -0.8, 2.4, -1.4, 1.0][(n // 2) % 10]
    defs = '<clipPath id="photo"><rect width="%g" height="%g" rx="3"/></clipPath>' % (PW, PH)
    paper_col = mix(PAPER, "#e8c89a", 0.5 - s * 0.06) if s < 6 else mix(PAPER, "#c8ccd4", 0.4)
    body = rrect(12, 14, 216, 214, 6, INK, stroke=None, extra=' opacity="0.25"')
    body += rrect(8, 8, 216, 214, 6, paper_col, sw=LINE)
    photo = '<g clip-path="url(#photo)">%s<rect width="%g" height="%g" fill="%s" opacity="%g"/></g>' % (content, PW, PH, tint, amount)
    body += group(photo + rrect(0, 0, PW, PH, 3, "none", sw=LINE_THIN), "translate(%g %g)" % (10, 12))
    body += text(120, 204, caption, min(17, 200 / max(1, len(caption))), fill=INK, weight=0.4)
    year = YEARS[s][n // 2]
    if year:
        body += text(10 + PW - 6, 12 + PH - 8, "'%02d" % (year % 100), 10, fill="#f08a3a", anchor="end", weight=0.3,
                     outline="#5a2a10", outline_w=1.2, opacity=0.9, family="DejaVu Sans Mono")
    body = group(body, "rotate(%g 120 120)" % angle)
    return doc(240, 240, body, defs)
