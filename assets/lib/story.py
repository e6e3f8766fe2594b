"""The 70 story pictures: two snapshots of each scene of the hero's life, as pages of an album.

Picture n of folder s shows while the hero crosses section n of stage s, so each pair (n, n+2)
shows the episode whose sentences stand on the sections around it. They sit behind the hero at
half opacity, so each is a simple, bold snapshot on photo paper with a short caption; the
paper yellows with age in the early stages and turns grey in the last.
"""
from style import *
from people import person

PW, PH = 212, 172  # photo area inside the 240 x 240 print
YEARS = ["1968", "1975", "1981", "1987", "1992", "1998", "2015"]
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


def room(wall="#f1dcc0", floor="#c8a27a", window=True, night=False):
    out = '<rect width="%g" height="%g" fill="%s"/>' % (PW, PH, wall)
    for i in range(0, PW, 18):
        out += path("M%g 0 V%g" % (i, PH * 0.72), stroke=mix(wall, INK, 0.08), sw=1)
    out += ground(PH * 0.72, floor)
    if window:
        out += rrect(128, 18, 62, 54, 3, "#23264a" if night else "#cfe6f2", sw=LINE_THIN)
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


def panda_ride(x, y, s=1.0, rider=None):
    """The coin-operated panda of the amusement park."""
    out = ellipse(x, y - 18 * s, 30 * s, 18 * s, "#fbfaf5", sw=LINE_THIN)
    for dx in (-18, 16):
        out += rrect(x + dx * s - 5 * s, y - 8 * s, 10 * s, 10 * s, 3 * s, "#2b2525", sw=LINE_HAIR)
    out += circle(x + 30 * s, y - 32 * s, 14 * s, "#fbfaf5", sw=LINE_THIN)
    out += circle(x + 22 * s, y - 44 * s, 5 * s, "#2b2525", stroke=None) + circle(x + 38 * s, y - 44 * s, 5 * s, "#2b2525", stroke=None)
    out += ellipse(x + 25 * s, y - 32 * s, 3.5 * s, 4.5 * s, "#2b2525", stroke=None) + ellipse(x + 35 * s, y - 32 * s, 3.5 * s, 4.5 * s, "#2b2525", stroke=None)
    out += circle(x + 30 * s, y - 26 * s, 1.6 * s, "#2b2525", stroke=None)
    out += rrect(x - 30 * s, y - 2 * s, 70 * s, 5 * s, 2, GOLD, sw=LINE_HAIR)
    if rider:
        out = out + person(x - 4 * s, y - 22 * s, s * 0.9, rider, "joy", "joy")
        out += ellipse(x - 4 * s, y - 26 * s, 16 * s, 6 * s, CORAL_DARK, sw=LINE_THIN)
    return out


def paper(x, y, w, h, lines=(), angle=0.0, big="", big_colour=CORAL_DARK, fill="#fffdf6"):
    out = rrect(-w / 2, -h / 2, w, h, 2, fill, sw=LINE_THIN)
    for i, s in enumerate(lines):
        out += text(0, -h / 2 + 14 + i * 15, s, 11, fill=INK)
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


def phone(x, y, s=1.0):
    return rrect(x, y, 16 * s, 28 * s, 3 * s, "#3a3a46", sw=LINE_HAIR) + rrect(x + 2 * s, y + 3 * s, 12 * s, 18 * s, 1, "#bfe3f2", stroke=None)


def sax(x, y):
    return path("M%g %g v40 q0 14 12 14 q10 0 10 -12 v-6" % (x, y), stroke=INK, sw=9) + path(
        "M%g %g v40 q0 14 12 14 q10 0 10 -12 v-6" % (x, y), stroke=GOLD, sw=6)


def umbrella(x, y, r, colour=CORAL):
    return (path("M%g %g A%g %g 0 0 1 %g %g Z" % (x - r, y, r, r * 0.8, x + r, y), fill=colour, sw=LINE_THIN)
            + path("M%g %g v%g q0 6 -6 6" % (x, y, r * 1.1), sw=LINE_THIN))


def rain(seed, dark=False):
    r = rng(seed)
    return "".join(path("M%g %g l-4 10" % (r.uniform(0, PW), r.uniform(0, PH)), stroke="#8fb0cc" if not dark else "#6a7a90", sw=1.4)
                   for _ in range(40))


def window_snow(seed):
    """Snow falling past the window of a night room."""
    r = rng(seed)
    return "".join(circle(r.uniform(131, 187), r.uniform(21, 69), r.uniform(0.8, 1.8), "#ffffff", stroke=None) for _ in range(16))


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


def portrait(x, y, kind):
    out = rrect(x - 18, y - 22, 36, 44, 2, "#fbf5ea", sw=LINE_THIN)
    out += group(person(0, 0, 0.32, kind, "stand", "happy"), "translate(%g %g)" % (x, y + 26))
    out += path("M%g %g l10 0 l-10 10 Z" % (x + 8, y - 22), fill=INK, stroke=None)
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


def tin_box(x, y, open_=False):
    out = rrect(x, y, 40, 24, 3, "#b8c2c8", sw=LINE_THIN)
    out += rrect(x - 2, y - (12 if open_ else 6), 44, 7, 2, "#9aa6ae", sw=LINE_THIN, extra=' transform="rotate(%g %g %g)"' % (-25 if open_ else 0, x, y))
    return out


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
            1: (P(room("#e9d8c8", "#b89070", night=True), window_snow(1), person(70, 150, 1.0, "mother", "hold", "happy"),
                  person(62, 112, 0.8, "baby", mood="closed")), "冬の朝、生まれた"),
            3: (P(room("#efd9c0"), person(50, 156, 0.95, "father", "joy", "joy"), person(108, 156, 0.95, "mother", "hold", "happy"),
                  person(100, 118, 0.7, "baby"), person(170, 156, 0.9, "grandma", "stand", "happy")), "みんな笑っていた"),
            5: (P(room("#f3e0c6"), person(106, 158, 1.0, "toddler", "reach", "surprised")), "十か月、はじめの一歩"),
            7: (P(room("#f3e0c6"), person(50, 156, 0.9, "father", "reach", "joy"), person(150, 156, 0.9, "mother", "joy", "joy"),
                  person(100, 158, 1.0, "toddler", "reach", "happy")), "両親の拍手"),
            9: (P(room("#f1dcc0"), person(140, 156, 0.95, "father", "joy", "joy"), person(70, 158, 1.0, "toddler", "wave", "happy"),
                  bubble(66, 40, "とーちゃん", 13)), "はじめて呼んだ日"),
            11: (P(room("#f1dcc0", window=False), table(106, 118, 160, cake(106, 118)), person(40, 156, 0.85, "neighbour", "joy", "joy"),
                   person(176, 156, 0.85, "neighbour", "joy", "joy"), person(80, 156, 0.85, "father", "joy", "joy"),
                   person(134, 156, 0.85, "mother", "joy", "joy")), "ご近所さんとお祝い"),
            13: (P(sky(), ground(140), ferris_wheel(150, 64, 46), person(60, 162, 0.95, "father", "stand", "happy"),
                   person(90, 162, 1.0, "boy", "joy", "joy")), "三歳の誕生日"),
            15: (P(sky(), ground(140), panda_ride(96, 158, 1.3, rider="toddler")), "大好きだったパンダ"),
            17: (P(room("#3c3f6a", "#2c2e4a", night=True), rrect(80, 118, 120, 26, 6, "#f2ecd8", sw=LINE_THIN),
                   person(70, 160, 0.95, "mother", "hold", "closed"), bubble(150, 70, "♪", 16, 40),
                   circle(170, 114, 12, SKIN, sw=LINE_THIN)), "母の子守唄"),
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
                  person(162, 160, 1.0, "kid", "joy", "joy"), sun(180, 30, 14)), "すぐ友だちになれた"),
            3: (P(sky("#c8d4e0", "#e8e0d0"), ground(130),
                  person(60, 166, 1.0, "hero", "stand", "sad"), person(150, 160, 0.9, "kid", "joy", "joy"),
                  person(184, 160, 0.9, "kid", "joy", "joy")), "大人になると"),
            5: (P(sky(), ground(140), building(20, 140, 120, 90, "#efe6d6", "入学式"), tree(176, 140, 1.0, blossom=True), petals(3),
                  person(160, 168, 1.0, "boy", "stand", "happy", carry="satchel")), "一年生"),
            7: (P(room("#f3e0c6"), person(106, 160, 1.4, "boy", "back", carry="satchel"), bubble(160, 40, "ピカピカ", 12)), "新しいランドセル"),
            9: (P(room("#e8e4d6", "#b8a888"), paper(106, 84, 110, 120, ["さんすう", "　", "　"], -4, "30点")), "置いていかれた"),
            11: (P(sky(), ground(110, "#c8a87a"), path("M0 140 H212", stroke="#ffffff", sw=2), person(44, 160, 0.9, "kid", "reach", "joy"),
                   person(92, 156, 0.9, "kid", "reach", "joy"), person(180, 162, 0.9, "boy", "reach", "cry")), "かけっこはいつもビリ"),
            13: (P(sky(), ground(130), circle(106, 110, 40, "#e8dcc0", stroke=INK, sw=LINE_THIN, extra=' stroke-dasharray="4 5"'),
                   person(80, 150, 1.0, "boy", "fist", "angry"), person(136, 150, 1.0, "bully", "fist", "shout"),
                   text(106, 40, "ボカッ", 20, fill=CORAL_DARK, weight=1)), "はじめてのけんか"),
            15: (P(room("#f1dcc0"), person(80, 160, 1.0, "mother", "hold", "sad"), person(116, 160, 1.0, "boy", "cry", "cry")), "母のそばで泣いた"),
            17: (P(room("#efe6d6", "#b8a888"), rrect(40, 110, 140, 10, 2, "#a87a52", sw=LINE_THIN),
                   paper(106, 80, 90, 56, ["未来の自分へ", "立派な大人に", "なっていますか"], 3)), "未来の自分への手紙"),
            19: (P(sky(), ground(120, "#9a7a58"), tree(150, 122, 1.2), tin_box(70, 136), path("M60 160 q30 -10 60 0", stroke="#6a4a30", sw=3),
                   person(40, 164, 0.9, "boy", "reach", "happy")), "木の下に埋めた"),
        }[n]
    if s == 2:
        return {
            1: (P(room("#e6e8ee", "#b8b0a0"), person(150, 160, 1.0, "girl", "stand", "happy"), heart(70, 60, 16),
                  person(60, 160, 1.0, "student", "stand", "shy")), "はじめての恋"),
            3: (P(sky("#9aa4b4", "#c8c8c8"), ground(140, "#8a8a8a"), rain(4), person(106, 162, 1.1, "student", "stand", "sad"),
                  heart(160, 60, 14, broken=True)), "実らなかった"),
            5: (P(sky(), ground(110, "#c8a87a"), person(106, 160, 1.1, "student", "reach", "surprised"),
                  circle(112, 154, 5, "#ffffff", sw=LINE_HAIR), path("M112 154 l40 6", stroke=INK, sw=1, extra=' stroke-dasharray="3 3"')), "またエラー"),
            7: (P(sky(), ground(110, "#c8a87a"), person(60, 160, 1.1, "boss", "point", "shout"), bubble(120, 40, "コラー！", 16),
                  person(150, 160, 1.0, "student", "stand", "cry", bow=12)), "毎日怒られた"),
            9: (P(room("#f2e8d2", "#c8b088", window=False), building(120, 100, 70, 60, "#f4d27a", "ラーメン"),
                  person(70, 170, 1.0, "student", "stand", "tired"), rrect(14, 118, 184, 22, 2, "#c8a46e", sw=LINE_THIN),
                  rrect(40, 106, 20, 12, 3, "#ffffff", sw=LINE_HAIR)), "はじめてのアルバイト"),
            11: (P(room("#efe6d6", "#b8a888"), paper(106, 86, 100, 70, ["給料"], -6, "", fill="#f5ecd4"),
                   text(106, 100, "￥", 30, fill=TEAL_DARK, weight=1), person(180, 160, 0.9, "student", "joy", "joy")), "自分で稼いだお金"),
            13: (P(room("#3c3f6a", "#2c2e4a", night=True), tv(70, 70), person(100, 164, 1.0, "student", "back")), "ゲームに夢中"),
            15: (P(room("#f1dcc0"), tv(120, 80, game=False), person(50, 160, 0.95, "father", "point", "angry"),
                   person(90, 160, 0.9, "mother", "stand", "angry"), bubble(70, 34, "勉強しなさい", 12)), "叱られた"),
            17: (P(sky(), ground(140), tree(40, 140, 1.0, blossom=True), tree(180, 140, 1.0, blossom=True), petals(8),
                   person(106, 166, 1.0, "student", "stand", "tired"), rrect(118, 118, 22, 6, 2, "#8a3a3a", sw=LINE_HAIR)), "卒業"),
            19: (P(sky(), ground(140), person(40, 164, 0.8, "kid", "joy", "joy"), person(70, 164, 0.8, "kid", "joy", "joy"),
                   person(100, 164, 0.8, "kid", "joy", "joy"), person(186, 164, 0.8, "student", "stand", "sad")), "友だちは少なかった"),
        }[n]
    if s == 3:
        return {
            1: (P('<rect width="212" height="172" fill="#2c2a44"/>', spotlight(110), person(110, 164, 1.0, "hero_young", "hold", "happy"), sax(104, 72)), "ジャズ研"),
            3: (P('<rect width="212" height="172" fill="#2c2a44"/>', spotlight(130), rrect(90, 110, 90, 40, 3, "#1e1a18", sw=LINE_THIN),
                  person(130, 164, 1.0, "senpai", "reach", "happy"), heart(50, 60, 12)), "一つ上の先輩"),
            5: (P(sky("#f2a87a", "#fbe0b8"), ground(140, "#8a7a60"), sun(106, 130, 26, "#f6b060"), person(80, 164, 1.0, "hero_young", "stand", "shy"),
                  person(130, 164, 1.0, "senpai", "stand", "happy"), heart(106, 50, 14)), "告白"),
            7: (P(sky(), ground(140), tree(30, 140, 0.9), person(86, 164, 1.0, "hero_young", "stand", "happy"),
                  person(126, 164, 1.0, "senpai", "stand", "happy"), heart(106, 40, 10)), "はじめての彼女"),
            9: (P(room("#e6e8ee", "#b8b0a0"), paper(70, 80, 70, 90, ["", ""], -8, "不採用"), paper(140, 90, 70, 90, ["", ""], 6, "不採用")), "不採用の山"),
            11: (P(sky("#c8d0dc", "#e8e4dc"), ground(150, "#a0a0a0"), building(10, 150, 50, 110), building(70, 150, 60, 130), building(150, 150, 56, 100),
                   person(106, 170, 1.0, "hero_young", "stand", "tired", carry="briefcase")), "就職活動"),
            13: (P(room("#f1dcc0"), person(80, 160, 1.05, "hero_young", "joy", "shout"), bubble(80, 30, "オレはすごい", 12),
                   person(160, 160, 0.95, "senpai", "stand", "angry")), "強がってばかり"),
            15: (P(sky("#b8c0cc", "#e0dcd4"), ground(140, "#9a9a9a"), person(160, 164, 0.8, "senpai", "back"),
                   person(60, 164, 1.0, "hero_young", "reach", "cry")), "彼女は去った"),
            17: (P(room("#efe6d6", "#b8a888"), paper(106, 84, 110, 110, ["採用通知", "営業職"], 2, "内定", TEAL_DARK)), "五十社目の内定"),
            19: (P(room("#f1dcc0"), phone(40, 70, 1.4), person(100, 160, 1.0, "mother", "cry", "cry"), bubble(150, 40, "よかったね", 12)), "電話の向こうで母が泣いた"),
        }[n]
    if s == 4:
        return {
            1: (P(room("#dfe4ea", "#9aa0a8"), rrect(30, 110, 150, 12, 2, "#8a8f98", sw=LINE_THIN), paper(60, 90, 40, 40, [], -8),
                  paper(80, 80, 40, 40, [], 4), paper(70, 70, 40, 40, [], -2), person(150, 160, 1.0, "hero_young", "stand", "tired")), "根拠のない自信"),
            3: (P(room("#dfe4ea", "#9aa0a8"), person(60, 160, 1.0, "boss", "point", "angry"), person(140, 160, 1.0, "hero_young", "stand", "sad", bow=35),
                  bubble(60, 30, "またか", 13)), "失敗ばかり"),
            5: (P(room("#dfe4ea", "#9aa0a8"), graph(120, 40, True), person(70, 160, 1.0, "colleague", "joy", "joy")), "同期のあいつ"),
            7: (P(room("#dfe4ea", "#9aa0a8"), graph(30, 40, False), person(150, 160, 1.0, "hero_young", "stand", "sad")), "僕はだめだった"),
            9: (P(room("#dfe4ea", "#9aa0a8"), paper(106, 86, 80, 110, ["", ""], -3, "退職願")), "逃げるように辞めた"),
            11: (P(sky(), ground(150, "#a0a0a0"), building(100, 150, 100, 120, "#d8dee6"), person(60, 170, 1.0, "hero_young", "stand", "tired", carry="briefcase")), "次の会社"),
            13: (P(room("#f2e0c8", "#b88a62"), table(106, 120, 120, rrect(80, 108, 12, 12, 2, "#ffffff", sw=LINE_HAIR) + rrect(120, 108, 12, 12, 2, "#ffffff", sw=LINE_HAIR)),
                   person(50, 160, 1.0, "hero_young", "stand", "happy"), person(162, 160, 1.0, "wife", "stand", "happy")), "妻と出会った"),
            15: (P(sky("#9aa4b4", "#c8ccd4"), ground(150, "#8a8a8a"), rain(15), umbrella(106, 70, 46),
                   person(86, 168, 1.0, "hero_young", "stand", "happy"), person(126, 168, 1.0, "wife", "stand", "happy")), "一つの傘"),
            17: (P(sky("#cfe6f2", "#fbf0e0"), ground(150, "#c8e0a0"), building(40, 150, 60, 80, "#ffffff"), path("M70 70 V50", sw=3),
                   circle(70, 86, 6, GOLD, sw=LINE_HAIR), person(120, 170, 1.0, "hero_young", "stand", "happy"),
                   person(160, 170, 1.0, "bride", "stand", "happy", carry="bouquet")), "28の時、結婚"),
            19: (P(sky("#fbe0b8", "#fbf0e0"), ground(140, "#c8e0a0"), sun(170, 40, 18), house(106, 140, 1.0),
                   heart(60, 50, 10), heart(150, 90, 7)), "人生でいちばん幸せな日々"),
        }[n]
    if s == 5:
        return {
            1: (P(room("#dfe4ea", "#9aa0a8"), phone(110, 60, 1.2), person(80, 160, 1.0, "hero", "stand", "happy"), heart(150, 50, 12),
                  graph(140, 100, False)), "妻からの電話"),
            3: (P(room("#f2e0c8", "#b88a62"), person(80, 160, 1.0, "wife", "hold", "happy"), ellipse(80, 110, 14, 12, "#fbf5ea", sw=LINE_HAIR),
                  person(150, 160, 1.0, "hero", "joy", "joy")), "家族がふえる"),
            5: (P(room("#f6efe6", "#c8c0b0"), person(90, 150, 1.4, "baby", mood="closed"), person(160, 164, 1.0, "hero", "cry", "cry")), "息子が生まれた"),
            7: (P(sky(), ground(140), house(110, 150, 1.3), person(40, 168, 0.8, "hero", "stand", "happy"), person(180, 168, 0.8, "wife", "hold", "happy")), "無理して家を買った"),
            9: (P(sky(), ground(140), ferris_wheel(60, 64, 44), person(140, 164, 1.0, "hero", "stand", "happy"), person(170, 164, 1.0, "son", "joy", "joy")), "息子と遊園地"),
            11: (P(sky(), ground(140), panda_ride(70, 158, 1.2, rider="son"), person(170, 164, 1.0, "hero", "stand", "cry")), "パンダに乗る息子"),
            13: (P(room("#dfe4ea", "#9aa0a8"), graph(70, 40, False), text(60, 130, "給料", 16, fill=INK, weight=0.5),
                   path("M100 120 v30 m-8 -8 l8 8 l8 -8", stroke=CORAL_DARK, sw=3)), "不景気"),
            15: (P(room("#e6e0d6", "#a89a88", window=False), table(106, 120, 150, paper(80, 104, 50, 30, ["ローン"], -6) + paper(130, 100, 50, 30, ["請求書"], 8)),
                   person(106, 164, 1.0, "hero", "cry", "sad")), "払えないローン"),
            17: (P('<rect width="212" height="172" fill="#1e2030"/>', truck_lights()), "その知らせ"),
            19: (P(room("#d6d2cc", "#8a8680", window=False), portrait(76, 70, "father"), portrait(136, 70, "grandma"), incense(106, 130)), "両親が逝った"),
        }[n]
    return {
        1: (P(sky("#a8b0bc", "#d0d0d0"), ground(150, "#8a8a8a"), building(50, 150, 110, 120, "#b8bcc4"),
              paper(106, 120, 46, 30, [], 0, "倒産", CORAL_DARK)), "会社が倒産した"),
        3: (P(sky("#a8b0bc", "#d0d0d0"), ground(150, "#8a8a8a"), person(106, 170, 1.1, "hero", "hold", "sad", carry="box")), "段ボール一つ"),
        5: (P(room("#d6d8de", "#9a9ca4"), paper(70, 70, 60, 70, [], -6, "不採用"), paper(140, 74, 60, 70, [], 5, "不採用"),
              person(106, 166, 0.9, "hero", "stand", "sad")), "この歳では"),
        7: (P(room("#3c3f6a", "#2c2e4a", night=True), cans(40, 140, 6), person(70, 160, 1.0, "hero", "stand", "tired"),
              person(150, 160, 1.0, "wife", "back"), person(180, 160, 0.7, "son", "back")), "酒ばかり"),
        9: (P(sky("#c8ccd4", "#e0dcd4"), ground(130, "#9a8a70"), tree(130, 132, 1.3), person(60, 164, 1.0, "hero", "stand", "sad")), "あの木の下"),
        11: (P(sky("#c8ccd4", "#e0dcd4"), ground(130, "#9a8a70"), tin_box(40, 136, True), paper(120, 90, 90, 60, ["未来の自分へ", "立派な大人に"], 4),
               person(186, 166, 0.8, "hero", "cry", "cry")), "あの日の手紙"),
        13: (P(room("#d6d8de", "#9a9ca4"), wallet(80, 80), text(150, 90, "0円", 22, fill=CORAL_DARK, weight=1)), "からっぽ"),
        15: (P(room("#d6d8de", "#9a9ca4", window=False), table(106, 110, 160), person(50, 160, 0.9, "hero", "stand", "sad"),
               person(120, 160, 0.9, "wife", "back"), person(170, 160, 0.7, "son", "back")), "誰も話さない"),
        17: (P(sky("#9a8ac0", "#f6c8a8"), sun(106, 150, 30, "#f8c070"), building(0, 172, 40, 60, "#6a6488"), building(172, 172, 40, 80, "#6a6488"),
               person(106, 172, 1.1, "hero", "back")), "今朝、決めた"),
        19: (P(sky("#c8b8d8", "#fbe0c0"), portrait(50, 60, "baby"), portrait(106, 50, "boy"), portrait(160, 60, "hero"),
               person(106, 172, 0.7, "hero", "stand", "closed")), "そんな人生だった"),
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
    body += text(216, 222, YEARS[s], 8, fill=INK_SOFT, anchor="end")
    body = group(body, "rotate(%g 120 120)" % angle)
    return doc(240, 240, body, defs)
