"""Full pictures of the screens: opening pages, title, result, share picture and the ending."""
from style import *
import hero
from people import person
import story
import world


def empty_svg(w, h):
    return doc(w, h, "")


def embed(svg_text, transform):
    """Reuse another picture's drawing inside this one (its defs come along)."""
    inner = svg_text.split(">", 1)[1].rsplit("</svg>", 1)[0]
    return '<g transform="%s">%s</g>' % (transform, inner)


def town(y, w=480, colour="#5a4f7a", lit=True, seed=3):
    """Roof-tops of the town along y, windows lit for the early risers."""
    r = rng(seed)
    out = ""
    x = -10
    while x < w + 10:
        bw = r.uniform(36, 70)
        bh = r.uniform(40, 120)
        out += rrect(x, y - bh, bw, bh + 200, 0, colour, stroke=INK, sw=LINE_THIN)
        if r.random() < 0.3:
            out += path("M%g %g L%g %g L%g %g Z" % (x - 2, y - bh, x + bw / 2, y - bh - 20, x + bw + 2, y - bh), fill=colour, sw=LINE_THIN)
        if lit:
            for wy in range(int(y - bh + 10), int(y), 16):
                for wx in range(int(x + 6), int(x + bw - 8), 13):
                    if r.random() < 0.25:
                        out += rrect(wx, wy, 6, 8, 1, GOLD_LIGHT, stroke=None, extra=' opacity="0.85"')
        x += bw - 2
    return out


# ---- opening ------------------------------------------------------------------------------

OPENING_LINES = [
    "いつもの朝が来た。",
    "会社は、もうない。",
    "妻と息子は目も合わせない。",
    "財布の中は、小銭だけ。",
    "何をやっても、だめだった。",
    "……もう、終わりにしよう。",
    "ビルの屋上。朝日がきれいだ。",
    "さようなら。",
    "その時、奇跡が起きた。",
]


def opening_art(k):
    """Illustration of opening page k in a 360 x 320 frame."""
    W, H = 360, 320
    if k == 0:
        out = '<rect width="%g" height="%g" fill="#e8d6c4"/>' % (W, H)
        out += rrect(220, 30, 110, 90, 4, "#f6d2a8", sw=LINE_THIN) + path("M275 30 V120 M220 75 H330", sw=LINE_THIN)
        out += rrect(0, 220, W, 100, 0, "#b89878", sw=LINE_THIN)
        out += rrect(40, 196, 220, 44, 10, "#f4efe2", sw=LINE_THIN) + rrect(200, 190, 60, 26, 10, "#ffffff", sw=LINE_THIN)
        out += group(hero.head(0, 0, r=24, face="tired"), "translate(110 176)")
        out += rrect(70, 196, 90, 30, 10, "#a7b8d8", sw=LINE_THIN)
        out += circle(300, 190, 22, "#e85a4a", sw=LINE_THIN) + circle(300, 190, 15, "#ffffff", sw=LINE_HAIR)
        out += path("M300 190 V180 M300 190 L307 194", sw=2)
        out += text(300, 150, "ジリリリ", 22, fill=CORAL_DARK, weight=1)
        return out
    if k == 1:
        out = '<rect width="%g" height="%g" fill="#dcd8d0"/>' % (W, H)
        out += rrect(0, 240, W, 80, 0, "#a89a88", sw=LINE_THIN)
        out += rrect(200, 40, 120, 160, 4, "#f0eee8", sw=LINE_THIN)
        out += text(260, 100, "カレンダー", 14, fill=INK_SOFT)
        out += path("M220 120 l80 60 M300 120 l-80 60", stroke=CORAL_DARK, sw=3)
        out += person(110, 300, 2.2, "hero", "hold", "sad")
        return out
    if k == 2:
        out = '<rect width="%g" height="%g" fill="#e6dccc"/>' % (W, H)
        out += rrect(40, 200, 280, 14, 3, "#a87a52", sw=LINE_THIN)
        out += person(80, 300, 1.7, "hero", "stand", "sad")
        out += person(220, 300, 1.6, "wife", "back")
        out += person(290, 300, 1.55, "son_teen", "back")
        out += ellipse(140, 198, 18, 6, "#ffffff", sw=LINE_HAIR)
        return out
    if k == 3:
        out = '<rect width="%g" height="%g" fill="#d8d6dc"/>' % (W, H)
        out += group(story.wallet(0, 0), "translate(70 110) scale(3.4)")
        out += group(story.coins(0, 0), "translate(250 200) scale(2.4)")
        return out
    if k == 4:
        out = '<rect width="%g" height="%g" fill="#c8ccd8"/>' % (W, H)
        out += rrect(0, 250, W, 70, 0, "#9aa090", sw=LINE_THIN)
        out += rrect(30, 214, 170, 14, 3, "#8a6a4a", sw=LINE_THIN) + path("M50 228 v30 M180 228 v30", stroke=INK, sw=4)
        out += person(260, 296, 1.8, "hero", "stand", "tired", bow=18)
        out += path("M290 60 q10 -8 20 0 q10 -8 20 0", stroke=INK, sw=2.5)
        out += text(310, 100, "カー", 18, fill=INK_SOFT)
        return out
    if k == 5:
        defs = '<radialGradient id="o5" cx="0.5" cy="0.5" r="0.6"><stop offset="0" stop-color="#5a5080"/><stop offset="1" stop-color="#2a2440"/></radialGradient>'
        out = defs + '<rect width="%g" height="%g" fill="url(#o5)"/>' % (W, H)
        out += group(hero.head(0, 0, r=17, face="determined"), "translate(180 170) scale(5)")
        return out
    if k == 6:
        defs = ('<linearGradient id="o6" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
                '<stop offset="0.7" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>' % (DAWN_LILAC, DAWN_ROSE, DAWN_PEACH))
        out = defs + '<rect width="%g" height="%g" fill="url(#o6)"/>' % (W, H)
        out += circle(250, 220, 46, "#fbd36a", sw=LINE_THIN)
        out += town(250, W, "#6a5f8a", seed=11)
        out += rrect(0, 250, W, 70, 0, "#8a84a0", sw=LINE_THIN)
        for x in range(0, W, 24):
            out += path("M%g 250 V210" % x, sw=2)
        out += path("M0 214 H%g" % W, sw=2)
        out += person(150, 300, 1.5, "hero", "back")
        return out
    if k == 7:
        defs = ('<linearGradient id="o7" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
                '<stop offset="1" stop-color="%s"/></linearGradient>' % (DAWN_ROSE, DAWN_PEACH))
        out = defs + '<rect width="%g" height="%g" fill="url(#o7)"/>' % (W, H)
        out += town(330, W, "#6a5f8a", seed=12)
        out += rrect(-10, 60, 120, 280, 0, "#8a84a0", sw=LINE_THIN)
        out += group(hero.figure("fall"), "translate(190 60) scale(1.6) rotate(-20 50 60)")
        out += cloud(300, 60, 90, 26, seed=2)
        return out
    # k == 8: the miracle
    defs = ('<radialGradient id="o8" cx="0.5" cy="0.55" r="0.6"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></radialGradient>' % (GOLD_LIGHT, CORAL_LIGHT))
    out = defs + '<rect width="%g" height="%g" fill="url(#o8)"/>' % (W, H)
    for i in range(18):
        a = i * math.pi / 9
        out += path("M180 180 L%g %g" % (180 + 300 * math.cos(a), 180 + 300 * math.sin(a)), stroke="#ffffff", sw=10, extra=' opacity="0.5"')
    out += embed(hero.puff_svg(), "translate(150 190) scale(2.6) rotate(15)")
    out += group(hero.figure("fly"), "translate(60 40) scale(1.5) rotate(50 50 60)")
    out += text(280, 70, "ぷぅ", 46, fill=CORAL_DARK, weight=2, outline=PAPER, outline_w=8)
    return out


def opening_svg(k, w=400, h=480):
    defs = '<clipPath id="art"><rect width="360" height="320" rx="10"/></clipPath>'
    body = rrect(8, 12, w - 12, h - 16, 18, "#000000", stroke=None, extra=' opacity="0.4"')
    body += rrect(4, 4, w - 12, h - 14, 18, PAPER, sw=LINE)
    body += group('<g clip-path="url(#art)">%s</g>' % opening_art(k) + rrect(0, 0, 360, 320, 10, "none", sw=LINE), "translate(16 18)")
    line = OPENING_LINES[k]
    body += text(w / 2 - 4, 392, line, min(26, 352 / len(line)), fill=INK, weight=0.7)
    body += text(w / 2 - 4, 440, "%d / 9" % (k + 1), 12, fill=INK_SOFT)
    return doc(w, h, body, defs)


# ---- title and result ----------------------------------------------------------------------

# The title and result pictures stand on the bottom margin, so how much of their top shows, and
# where the top buttons and the promotion banner's band land on them, depends on the visible
# height. Over every height from 640 to 1040 (points from the picture's top):
#   title:  the band reaches down to 422 and the sound switch, share and Game buttons (x 20 to 92
#           and 200 to 460) to 506, both at 731; the pulsing Start button spans x 86 to 394 from
#           825 down;
#   result: the band reaches 432 and the share button (x 340 to 460) 516, both at 721; the
#           pulsing fly-again and give-up buttons rise to 818.
# So higher up there is only sky, which simply goes on under an empty band, and every body, word
# and figure stands lower, with a few points of room: below TITLE_SKY_FLOOR on the title; on the
# result below RESULT_SKY_FLOOR, and below 524 under the share button.
TITLE_SKY_FLOOR = 514
RESULT_SKY_FLOOR = 440


def night_sky(r, w, h, fade_to, count):
    """Stars over the upper sky, thinning and dimming towards fade_to points from the top."""
    out = ""
    for _ in range(count):
        y = r.uniform(0, fade_to)
        a = max(0.0, 1 - y / fade_to) ** 0.7
        s = r.uniform(0.4, 1.6)
        out += circle(r.uniform(0, w), y, s, STAR, stroke=None, extra=' opacity="%.2f"' % (0.25 + 0.75 * a))
        if s > 1.45 and a > 0.5:
            out += sparkle(r.uniform(0, w), r.uniform(0, fade_to * 0.6), 5, STAR, 0.8)
    return out


def title_back_svg(w=480, h=968):
    defs = lin_grad("tsky", [(0, SPACE_DEEP), (0.26, SPACE), (0.46, "#5a4f96"), (0.64, DAWN_LILAC), (0.8, DAWN_ROSE), (1, DAWN_PEACH)], 0, 0, 0, 1)
    body = '<rect width="%g" height="%g" fill="url(#tsky)"/>' % (w, h)
    body += night_sky(rng(77), w, h, 620, 170)
    # the first planets of the way up, beside the lettering: the moon and the ringed planet at
    # the right, the far small one at the left
    body += embed(world.planet_svg(1, 120, 120), "translate(286 %g) scale(0.42)" % (TITLE_SKY_FLOOR + 6))
    body += embed(world.planet_svg(4, 200, 136), "translate(352 %g) scale(0.54)" % (TITLE_SKY_FLOOR + 22))
    body += embed(world.planet_svg(7, 200, 200), "translate(22 %g) scale(0.22)" % (TITLE_SKY_FLOOR + 14))
    # the sun comes up behind the town at the right edge, clear of the Start button
    body += circle(452, 806, 58, "#fbd36a", stroke=None, extra=' opacity="0.85"')
    for x, y, s, sd in ((70, 776, 42, 1), (196, 792, 30, 3)):
        body += cloud(x, y, s * 2.6, s, stroke=mix(DAWN_ROSE, INK, 0.25), sw=1.2, seed=sd)
    body += town(900, w, "#6a5f8a", seed=5)
    # the hero rising from the roofs on a trail of puffs
    for x, y, s in ((418, 842, 0.55), (396, 800, 0.7), (368, 752, 0.85)):
        body += embed(hero.puff_svg(), "translate(%g %g) scale(%g)" % (x, y, s))
    body += group(hero.figure("fly"), "translate(318 612) scale(1.3) rotate(32 50 60)")
    # title lettering
    body += text(168, TITLE_SKY_FLOOR + 36, "MAROVANE", 22, fill=GOLD_LIGHT, weight=0.6, outline=INK, outline_w=5, spacing=8)
    body += text(134, 604, "飛べ！", 60, fill=PAPER, weight=2.1, outline=INK, outline_w=10)
    body += text(176, 674, "おじさん", 70, fill=CORAL, weight=2.1, outline=INK, outline_w=11)
    body += text(176, 728, "― 人生、最後のひと吹き ―", 18, fill=PAPER, weight=0.5, outline=INK, outline_w=5)
    return doc(w, h, body, defs)


def retry_back_svg(w=480, h=968):
    defs = lin_grad("rsky", [(0, SPACE_DEEP), (0.5, "#3a3268"), (0.8, "#7a6a98"), (1, "#a890b0")], 0, 0, 0, 1)
    body = '<rect width="%g" height="%g" fill="url(#rsky)"/>' % (w, h)
    body += night_sky(rng(3), w, h, 700, 130)
    # a thin moon low at the left, below where the band and the share button can reach
    body += circle(78, RESULT_SKY_FLOOR + 40, 30, GOLD_LIGHT, sw=LINE_THIN) + circle(92, RESULT_SKY_FLOOR + 31, 27, "#2a2450", stroke=None)
    body += town(860, w, "#4a4270", seed=9)
    body += rrect(0, 840, w, 130, 0, "#5a5478", sw=LINE_THIN)
    # the hero flat on the pavement, smoking gently
    body += group(hero.figure("dead"), "translate(150 700) scale(1.4) rotate(-80 50 60)")
    for x in (190, 220, 250):
        body += path("M%g 790 q-8 -12 0 -24 q8 -12 0 -24" % x, stroke="#cfc8d8", sw=3, extra=' opacity="0.7"')
    body += path("M330 650 q10 -8 20 0 q10 -8 20 0", stroke=INK, sw=2.5)
    body += text(w / 2, 496, "また、", 44, fill=PAPER, weight=1.5, outline=INK, outline_w=9)
    body += text(w / 2, 560, "だめだった……", 56, fill=CORAL_LIGHT, weight=1.8, outline=INK, outline_w=10)
    body += text(w / 2, 622, "それでも、もう一度？", 22, fill=PAPER, weight=0.5, outline=INK, outline_w=5)
    return doc(w, h, body, defs)


def share_svg(w=600, h=315):
    defs = lin_grad("ssky", [(0, SPACE), (0.45, "#5a4f96"), (0.75, DAWN_ROSE), (1, DAWN_PEACH)], 0, 0, 0, 1)
    body = '<rect width="%g" height="%g" fill="url(#ssky)"/>' % (w, h)
    r = rng(12)
    for _ in range(70):
        y = r.uniform(0, h * 0.5)
        body += circle(r.uniform(0, w), y, r.uniform(0.4, 1.4), STAR, stroke=None, extra=' opacity="%.2f"' % (1 - y / (h * 0.55)))
    body += town(h, w, "#6a5f8a", seed=21)
    body += embed(world.planet_svg(7, 200, 200), "translate(470 20) scale(0.5)")
    for x, y, s in ((20, 250, 0.7), (50, 212, 0.85)):
        body += embed(hero.puff_svg(), "translate(%g %g) scale(%g)" % (x, y, s))
    body += group(hero.figure("fly"), "translate(70 60) scale(1.3) rotate(40 50 60)")
    body += text(385, 110, "飛べ！おじさん", 48, fill=PAPER, weight=1.8, outline=INK, outline_w=9)
    body += text(385, 170, "全てがうまくいかない人生。", 22, fill=PAPER, weight=0.5, outline=INK, outline_w=5)
    body += text(385, 204, "最後は、空へ飛んだ。", 22, fill=GOLD_LIGHT, weight=0.5, outline=INK, outline_w=5)
    body += text(w - 16, h - 16, "MAROVANE", 14, fill=PAPER, anchor="end", outline=INK, outline_w=3, spacing=3)
    return doc(w, h, body, defs)


# ---- ending --------------------------------------------------------------------------------

def clear_svg(w=480, h=1040):
    defs = lin_grad("csky", [(0, SPACE_DEEP), (0.55, SPACE), (0.85, "#2e2760"), (1, "#4a3f80")], 0, 0, 0, 1)
    defs += blur_filter("glow", 14)
    body = '<rect width="%g" height="%g" fill="url(#csky)"/>' % (w, h)
    r = rng(347)
    body += stars(r, w, h, 280, wrap=False, max_r=1.6)
    # the far sun, and the small blue earth he left behind
    body += '<g filter="url(#glow)">%s</g>' % circle(120, 240, 30, "#fff4c8", stroke=None)
    body += circle(120, 240, 9, "#fffbea", stroke=None)
    body += circle(360, 420, 16, "#5a9ae8", sw=LINE_THIN) + path("M350 414 q6 -6 12 0 q4 8 -6 10", fill="#7fc07a", stroke=None)
    body += path("M300 700 q60 -40 140 -20", stroke="#8f86d6", sw=1.5, extra=' opacity="0.4"')
    return doc(w, h, body, defs)


def frame_top_svg(w=480, h=120):
    defs = lin_grad("ft", [(0, "#0e0b1c"), (0.62, "#14112a"), (1, "#14112a", 0)], 0, 0, 0, 1)
    body = '<rect width="%g" height="%g" fill="url(#ft)"/>' % (w, h)
    body += path("M40 58 H150 M330 58 H440", stroke=GOLD, sw=1.5)
    body += sparkle(150, 58, 6, GOLD) + sparkle(330, 58, 6, GOLD)
    body += text(w / 2, 56, "冥王星にて", 28, fill=GOLD_LIGHT, weight=0.6)
    return doc(w, h, body, defs)


def frame_bottom_svg(w=480, h=160):
    defs = lin_grad("fb", [(0, "#14112a", 0), (0.35, "#14112a", 0.9), (1, "#0e0b1c")], 0, 0, 0, 1)
    body = '<rect width="%g" height="%g" fill="url(#fb)"/>' % (w, h)
    # icy ground of the small planet, with the hero sitting on it, looking up
    body += path("M0 %g Q120 %g 240 %g T480 %g V%g H0 Z" % (h - 50, h - 70, h - 56, h - 60, h), fill="#d6c2ae", stroke=INK, sw=LINE)
    body += path("M60 %g q20 -6 40 0 M300 %g q26 -8 52 0" % (h - 34, h - 28), stroke="#a8907a", sw=2)
    body += circle(400, h - 24, 8, "#bca690", sw=LINE_HAIR)
    # seen from behind, sitting on a rock that hides his legs, looking up at the sky
    body += person(200, h - 40, 0.95, "hero", "back")
    body += path("M146 %g Q150 %g 200 %g Q250 %g 254 %g Z" % (h - 26, h - 70, h - 74, h - 70, h - 26), fill="#bca690", stroke=INK, sw=LINE_THIN)
    body += path("M168 %g q22 -6 44 -2" % (h - 60), stroke="#d6c2ae", sw=2)
    body += embed(hero.puff_svg(), "translate(232 %g) scale(0.55)" % (h - 104))
    return doc(w, h, body, defs)
