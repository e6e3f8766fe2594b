"""The hero: a tired middle-aged man in a worn suit, drawn in a 100 by 120 point box.

One parametric figure serves every pose, so his face, suit and tie stay the same man in the
falling, flying and burnt pictures, in the story pictures and on the title and result screens.
"""
from style import *


def head(cx, cy, r=17, face="tired", look=0.0, burnt=False, hair=True):
    """Head with a thinning comb-over, heavy-lidded eyes and a small moustache."""
    skin = mix(SKIN, SOOT, 0.55) if burnt else SKIN
    out = ""
    # ears
    out += ellipse(cx - r + 1, cy + 2, 4, 5.5, skin, sw=LINE_THIN)
    out += ellipse(cx + r - 1, cy + 2, 4, 5.5, skin, sw=LINE_THIN)
    if burnt:
        # frizzled hair standing up in a smoking tuft
        tuft = smooth([(cx - r + 2, cy - r * 0.5), (cx - r * 0.9, cy - r * 1.25), (cx - r * 0.45, cy - r * 1.05),
                       (cx - r * 0.2, cy - r * 1.55), (cx + r * 0.2, cy - r * 1.1), (cx + r * 0.55, cy - r * 1.5),
                       (cx + r * 0.8, cy - r * 1.0), (cx + r * 1.05, cy - r * 1.2), (cx + r - 2, cy - r * 0.5)])
        out += path(tuft + " Z", fill="#3b3331", sw=LINE_THIN)
    out += circle(cx, cy, r, skin, sw=LINE)
    if hair and not burnt:
        # grey tufts over the ears and three brave strands combed across the top
        for sx in (-1, 1):
            x0 = cx + sx * (r - 1.5)
            out += path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (
                x0, cy + 1, x0 + sx * 3.2, cy - r * 0.3, x0 - sx * 2.5, cy - r * 0.62,
                x0 - sx * 4.5, cy - r * 0.3, x0 - sx * 1.2, cy + 1), fill=HAIR_GREY, stroke=INK, sw=LINE_HAIR)
        for i, dx in enumerate((-6, -1, 4)):
            out += path("M%g %g Q%g %g %g %g" % (cx - r * 0.6, cy - r * 0.55 + i,
                                                cx + dx * 0.3, cy - r * 1.15 + i * 1.2,
                                                cx + r * 0.55, cy - r * 0.7 + i * 1.5), stroke=HAIR, sw=1.5)
    ex = look * r * 0.35
    ey = cy - 1
    if face == "burnt":
        for sx in (-1, 1):
            x = cx + sx * 6 + ex
            out += path("M%g %g L%g %g M%g %g L%g %g" % (x - 3, ey - 3, x + 3, ey + 3, x - 3, ey + 3, x + 3, ey - 3), sw=LINE_THIN)
        out += ellipse(cx + ex, cy + 9, 4, 2.5, "#3b2b2b", sw=LINE_HAIR)
        out += circle(cx - 9, cy + 6, 2.2, "#4c4442", stroke=None, extra=' opacity="0.8"')
        out += circle(cx + 8, cy - 7, 2.6, "#4c4442", stroke=None, extra=' opacity="0.8"')
        return out
    for sx in (-1, 1):
        x = cx + sx * 6 + ex
        if face == "surprised":
            out += circle(x, ey, 2.4, "#ffffff", sw=LINE_HAIR) + circle(x + look, ey, 1.1, INK, stroke=None)
        elif face == "determined":
            out += path("M%g %g L%g %g" % (x - 3, ey - 4 - sx * 0, x + 3, ey - 3 + (sx * 1.5)), sw=LINE_THIN)
            out += circle(x, ey + 0.5, 1.4, INK, stroke=None)
        elif face == "closed":
            out += path("M%g %g Q%g %g %g %g" % (x - 3, ey, x, ey + 2, x + 3, ey), sw=LINE_HAIR)
        elif face == "smile":
            # eyes narrowed upwards by the cheeks
            out += path("M%g %g Q%g %g %g %g" % (x - 3, ey + 0.8, x, ey - 2.4, x + 3, ey + 0.8), sw=LINE_THIN)
        else:  # tired: half-closed lids and bags
            out += circle(x, ey + 0.6, 1.5, INK, stroke=None)
            out += path("M%g %g L%g %g" % (x - 3, ey - 1, x + 3, ey - 1), sw=LINE_HAIR)
        out += path("M%g %g Q%g %g %g %g" % (x - 2.5, ey + 4, x, ey + 5.5, x + 2.5, ey + 4), stroke=SKIN_SHADE, sw=1.1)
        # brows slanting down at the outside: the look of a man who apologises a lot
        if face == "smile":
            # brows raised and relaxed
            out += path("M%g %g Q%g %g %g %g" % (x - 3, ey - 6, x, ey - 8, x + 3, ey - 6), sw=1.3)
        else:
            out += path("M%g %g L%g %g" % (x - 3 * sx, ey - 6 + 1.5, x + 3 * sx, ey - 6 - 0.5 if face != "determined" else ey - 5),
                        sw=1.3)
    # nose and moustache
    out += path("M%g %g Q%g %g %g %g" % (cx + ex * 0.6, cy + 1, cx + 2.5 + ex * 0.6, cy + 5, cx + ex * 0.6, cy + 6), sw=LINE_HAIR)
    out += path("M%g %g Q%g %g %g %g Q%g %g %g %g" % (cx - 5 + ex * 0.5, cy + 9.5, cx + ex * 0.5, cy + 6.5,
                                                     cx + ex * 0.5, cy + 8.3, cx + ex * 0.5, cy + 6.5, cx + 5 + ex * 0.5, cy + 9.5),
                fill=HAIR, sw=1.0)
    mx = cx + ex * 0.5
    if face == "surprised":
        out += ellipse(mx, cy + 12.2, 2.4, 2.8, "#7a3b3b", sw=LINE_HAIR)
    elif face == "determined":
        out += path("M%g %g L%g %g" % (mx - 3, cy + 12, mx + 3, cy + 12), sw=LINE_HAIR)
    elif face == "smile":
        out += path("M%g %g Q%g %g %g %g" % (mx - 4, cy + 11.5, mx, cy + 15.5, mx + 4, cy + 11.5), fill="#b4504a", sw=LINE_HAIR)
    else:
        out += path("M%g %g Q%g %g %g %g" % (mx - 3, cy + 13, mx, cy + 11.5, mx + 3, cy + 13), sw=LINE_HAIR)
    out += ellipse(cx - 10 + ex * 0.3, cy + 6, 2.6, 1.5, CORAL_LIGHT, stroke=None, extra=' opacity="0.6"')
    out += ellipse(cx + 10 + ex * 0.3, cy + 6, 2.6, 1.5, CORAL_LIGHT, stroke=None, extra=' opacity="0.6"')
    return out


def torso(cx, top, bottom, burnt=False, tie_to=None):
    """Jacket, shirt and tie; tie_to is where the loose end of the tie flies."""
    suit = SUIT_BURNT if burnt else SUIT
    w_top, w_bot = 17, 15
    out = path("M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (
        cx - w_top, top + 4, cx, top - 3, cx + w_top, top + 4, cx + w_bot, bottom,
        cx, bottom + 4, cx - w_bot, bottom), fill=suit, sw=LINE)
    # shirt V, collar
    out += path("M%g %g L%g %g L%g %g Z" % (cx - 7, top + 1, cx, top + 17, cx + 7, top + 1), fill=SHIRT, sw=LINE_THIN)
    # tie: knot at the collar, blade flying towards tie_to
    if tie_to is None:
        tie_to = (cx, top + 24)
    tx, ty = tie_to
    out += path("M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (
        cx - 2.5, top + 4, (cx + tx) / 2 - 3, (top + ty) / 2, tx - 2.5, ty, tx + 2.5, ty,
        (cx + tx) / 2 + 3, (top + ty) / 2, cx + 2.5, top + 4), fill=TIE, sw=LINE_THIN)
    out += path("M%g %g L%g %g L%g %g Z" % (cx - 3, top + 1, cx + 3, top + 1, cx, top + 6), fill=TIE, sw=LINE_HAIR)
    # lapels and buttons
    out += path("M%g %g L%g %g L%g %g" % (cx - 8, top + 1, cx - 3, top + 17, cx - 1, top + 19), sw=LINE_HAIR)
    out += path("M%g %g L%g %g L%g %g" % (cx + 8, top + 1, cx + 3, top + 17, cx + 1, top + 19), sw=LINE_HAIR)
    out += circle(cx + 1, bottom - 9, 1.3, INK, stroke=None)
    if burnt:
        out += path("M%g %g l4 3 l-3 3 l4 2" % (cx - 12, bottom - 12), sw=LINE_HAIR, stroke=PAPER_SHADE)
        out += circle(cx + 9, top + 12, 2.5, "#2f2926", stroke=None)
    else:
        # a crease across the jacket: the suit has seen better years
        out += path("M%g %g q4 -2 8 0" % (cx - 13, bottom - 5), stroke=SUIT_SHADE, sw=1.3)
    return out


def hand(x, y, burnt=False):
    return circle(x, y, 4.6, mix(SKIN, SOOT, 0.55) if burnt else SKIN, sw=LINE_THIN)


def shoe(x, y, angle=0.0):
    return group(ellipse(0, 0, 7, 4, SHOE, sw=LINE_THIN) + ellipse(-2, -1.4, 2.5, 1, "#6a5d57", stroke=None),
                 "translate(%g %g) rotate(%g)" % (x, y, angle))


def figure(pose):
    """Body for one pose in the 100 x 120 box. Poses: fall, fly, dead; mirrored by the caller."""
    burnt = pose == "dead"
    suit = SUIT_BURNT if burnt else SUIT
    cx = 50
    out = ""
    if pose == "fall":
        # Dropping straight down, arms and legs thrown up and out, tie streaming above him.
        legs = [[(44, 84), (36, 96), (28, 106)], [(56, 84), (64, 96), (72, 104)]]
        arms = [[(35, 52), (21, 45), (14, 31)], [(65, 52), (79, 45), (86, 31)]]
        feet = [(26, 109, 30), (75, 107, -30)]
        hands = [(14, 29), (86, 29)]
        head_c, face, look, tie = (50, 30), "surprised", 0.0, (74, 40)
        tilt, pivot, fit = 0, (50, 64), 1.0
    elif pose == "fly":
        # Flying to the left: one arm reaching ahead, the other hand on his backside (where the
        # puff comes from, on his right), legs trailing, tie blown back.
        legs = [[(45, 84), (54, 98), (62, 110)], [(55, 84), (68, 94), (80, 100)]]
        arms = [[(35, 52), (22, 42), (14, 28)], [(65, 52), (76, 66), (66, 80)]]
        feet = [(64, 112, 60), (84, 102, 20)]
        hands = [(14, 26), (66, 80)]
        head_c, face, look, tie = (46, 31), "determined", -1.0, (70, 64)
        tilt, pivot, fit = -22, (50, 64), 0.9
    else:  # dead
        legs = [[(44, 84), (52, 97), (42, 106)], [(56, 84), (69, 92), (78, 102)]]
        arms = [[(35, 52), (23, 61), (18, 74)], [(65, 52), (78, 42), (82, 28)]]
        feet = [(40, 109, 20), (81, 105, -20)]
        hands = [(18, 76), (82, 26)]
        head_c, face, look, tie = (50, 31), "burnt", 0.0, (40, 64)
        tilt, pivot, fit = 18, (50, 64), 0.86
    for pts in legs:
        out += limb(pts, mix(TROUSERS, SOOT, 0.4) if burnt else TROUSERS, 9)
    for x, y, a in feet:
        out += shoe(x, y, a)
    for pts in arms:
        out += limb(pts, suit, 8.5)
    for x, y in hands:
        out += hand(x, y, burnt)
    out += torso(cx, 50, 86, burnt=burnt, tie_to=tie)
    out += head(head_c[0], head_c[1], face=face, look=look, burnt=burnt)
    if burnt:
        for i, (x, y) in enumerate(((38, 10), (56, 6), (70, 14))):
            out += path("M%g %g q-4 -4 0 -8 q4 -4 0 -8" % (x, y + 16), stroke=mix(PAPER, INK, 0.35), sw=2.2,
                        extra=' opacity="0.8"')
        out += group(sparkle(20, 20, 6, GOLD), "") + sparkle(82, 48, 5, GOLD)
    # tilt about the middle of the body and shrink to keep every pose inside the box
    if tilt or fit != 1.0:
        out = group(out, "translate(50 60) scale(%g) rotate(%g) translate(%g %g)" % (fit, tilt, -pivot[0], -pivot[1]))
    return out


def hero_svg(pose, mirror=False, w=100, h=120):
    body = figure(pose)
    if mirror:
        body = group(body, "translate(%g 0) scale(-1 1)" % w)
    return doc(w, h, body)


def puff_svg(w=56, h=48, to_right=True):
    """A fart puff: a soft greenish cloud with a stink wiggle, tail towards the hero."""
    r = rng(7)
    body = ""
    lobes = [(30, 26, 13), (42, 20, 10), (44, 33, 9), (20, 30, 9), (33, 14, 8)]
    fill = "#eef0cf"
    shade = "#cfd9a2"
    for x, y, rr in lobes:
        body += circle(x, y, rr, "none", sw=LINE_THIN * 2, stroke=INK)
    for x, y, rr in lobes:
        body += circle(x, y, rr, fill, stroke=None)
    body += circle(31, 30, 6, shade, stroke=None, extra=' opacity="0.8"')
    body += circle(11, 34, 4.5, fill, sw=LINE_THIN)
    body += circle(5, 40, 2.6, fill, sw=LINE_HAIR)
    body += path("M26 22 q3 -3 6 0 t6 0", stroke=mix(INK, shade, 0.3), sw=1.4)
    body += path("M36 36 q2 -2 4 0 t4 0", stroke=mix(INK, shade, 0.3), sw=1.2)
    if not to_right:
        body = group(body, "translate(%g 0) scale(-1 1)" % w)
    return doc(w, h, body)
