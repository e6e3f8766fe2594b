"""The cast of the story pictures, drawn in the hero's line style at any size.

person(x, y, s, kind, pose) stands a figure with its feet at (x, y), s = 1 for an adult 100
points tall. The hero ages in steps: the young man of his twenties ("hero_young"), a moustache
from his early thirties ("hero_30s"), a receding, greying hairline at forty ("hero_40s"), and the
balding man of the game from his mid-forties ("hero"). His parents age with him ("father_old",
"mother_old" in their last years), apart from the grandmother of his first winter.
"""
from style import *
import hero as _hero

PHONE_COLOUR = "#e8dcc4"  # the cream plastic of a telephone of the time

# kind: (height, top colour, bottom colour, hair colour, hair style, extra)
KINDS = {
    "hero": (1.0, SUIT, TROUSERS, HAIR, "thin", "tie"),
    "hero_young": (1.0, "#5d6f8f", "#3f4660", "#2e2624", "full", "tie"),
    "hero_30s": (1.0, "#66708a", "#454a5e", "#2e2624", "short", "tie"),
    "hero_40s": (1.0, "#706e6a", "#524f48", "#5e5550", "receding", "tie"),
    "student": (0.95, "#2f3550", "#2f3550", "#2e2624", "full", "gakuran"),
    "boy": (0.62, "#e4b84f", "#4a5a7a", "#2e2624", "full", ""),
    "toddler": (0.42, "#f3a7a0", "#f3a7a0", "#2e2624", "tuft", ""),
    "baby": (0.3, "#fbf5ea", "#fbf5ea", "#2e2624", "tuft", "swaddle"),
    "mother": (0.93, "#c98a8a", "#7a5b6a", "#3a2d2a", "bun", "apron"),
    "father": (1.0, "#8a7a5a", "#4f4a40", "#2e2624", "short", "glasses"),
    "grandma": (0.85, "#8e7fa6", "#6a5d80", "#d9d2cc", "bun", ""),
    "father_old": (0.96, "#8a7a5a", "#4f4a40", "#c8c2bc", "receding", "glasses"),
    "mother_old": (0.9, "#c98a8a", "#7a5b6a", "#b8b0aa", "bun", ""),
    "wife": (0.93, "#e8a04c", "#6f7fa8", "#3a2a24", "long", ""),
    "bride": (0.93, "#fbfaf5", "#fbfaf5", "#3a2a24", "veil", ""),
    "son": (0.6, "#6fb0a4", "#3f4f6a", "#2e2624", "full", ""),
    "son_teen": (0.92, "#6fb0a4", "#3f4f6a", "#2e2624", "full", ""),
    "girl": (0.9, "#2f3550", "#4b5a88", "#2a2220", "long", "sailor"),
    "senpai": (0.92, "#a8c2dc", "#5a5f78", "#3a2a24", "bob", ""),
    "colleague": (1.0, "#2f2f38", "#25252c", "#7a5230", "spiky", "tie"),
    "boss": (1.0, "#4a4a52", "#34343a", "#777070", "bald", "glasses"),
    "clerk": (0.95, "#4f9aa8", "#2f3550", "#2e2624", "full", "apron"),
    "kid": (0.6, "#9fc7e8", "#6a6a8a", "#2e2624", "full", ""),
    "bully": (0.66, "#d46a4a", "#4a4a5a", "#2e2624", "spiky", ""),
    "neighbour": (0.95, "#9ab07a", "#5a6048", "#3a2d2a", "short", ""),
}


def _hair(cx, cy, r, style, colour, back=False):
    if style == "thin":
        return ""
    if style == "bald":
        return path("M%g %g q-3 -8 2 -12 M%g %g q3 -8 -2 -12" % (cx - r + 1, cy + 2, cx + r - 1, cy + 2),
                    stroke=colour, sw=3)
    if style == "tuft":
        return path("M%g %g q-2 -6 3 -8" % (cx, cy - r + 1), stroke=colour, sw=2)
    edge = -r * 0.95 if style == "receding" and not back else -r * 0.35
    cap = path("M%g %g A%g %g 0 0 1 %g %g Q%g %g %g %g Z" % (cx - r - 1, cy + (r * 0.9 if back else 1), r + 1, r + 1,
                                                            cx + r + 1, cy + (r * 0.9 if back else 1),
                                                            cx, cy + edge, cx - r - 1, cy + 1), fill=colour, sw=LINE_THIN)
    out = ""
    if style == "long":
        out += path("M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (cx - r - 1, cy - 2, cx - r - 3, cy + r * 1.6, cx - r + 2, cy + r * 2.1,
                                                                cx + r - 2, cy + r * 2.1, cx + r + 3, cy + r * 1.6, cx + r + 1, cy - 2),
                    fill=colour, sw=LINE_THIN)
    if style == "bob":
        out += path("M%g %g L%g %g L%g %g L%g %g Z" % (cx - r - 2, cy - 2, cx - r - 2, cy + r * 0.9, cx + r + 2, cy + r * 0.9, cx + r + 2, cy - 2),
                    fill=colour, sw=LINE_THIN)
    if style == "bun":
        out += circle(cx, cy - r - 3, r * 0.45, colour, sw=LINE_THIN)
    if style == "veil":
        out += path("M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (cx - r - 2, cy - r * 0.6, cx - r * 1.8, cy + r * 2.5, cx - r * 1.2, cy + r * 3.2,
                                                                cx + r * 1.2, cy + r * 3.2, cx + r * 1.8, cy + r * 2.5, cx + r + 2, cy - r * 0.6),
                    fill="#ffffff", sw=LINE_HAIR, extra=' opacity="0.85"')
        colour = colour
    if style == "spiky":
        return out + path("M%g %g l3 -9 l3 6 l3 -9 l3 7 l3 -8 l3 8 l3 -6 l2 6 Z" % (cx - r, cy - r * 0.3), fill=colour, sw=LINE_HAIR)
    return out + cap


def _face(cx, cy, r, mood, look=0.0, glasses=False, moustache=False):
    ex = look * r * 0.3
    out = ""
    for sx in (-1, 1):
        x = cx + sx * r * 0.38 + ex
        y = cy - r * 0.05
        if mood in ("happy", "joy"):
            out += path("M%g %g q%g %g %g 0" % (x - r * 0.16, y, r * 0.16, -r * 0.2, r * 0.32), sw=LINE_HAIR)
        elif mood == "cry":
            out += path("M%g %g l%g %g" % (x - r * 0.16, y - r * 0.06, r * 0.32, r * 0.1 * -sx), sw=LINE_HAIR)
            out += path("M%g %g q-2 6 0 %g q2 -4 0 -%g" % (x, y + r * 0.15, r * 0.55, r * 0.55), fill="#9fd4f0", stroke="#5a9ac0", sw=0.8)
        elif mood == "closed":
            out += path("M%g %g q%g %g %g 0" % (x - r * 0.16, y, r * 0.16, r * 0.16, r * 0.32), sw=LINE_HAIR)
        else:
            out += circle(x, y, max(0.9, r * 0.09), INK, stroke=None)
            if mood == "sad" or mood == "tired":
                out += path("M%g %g l%g %g" % (x - r * 0.2, y - r * 0.3 - sx * r * 0.06, r * 0.4, sx * r * 0.12), sw=LINE_HAIR)
            if mood == "angry":
                out += path("M%g %g l%g %g" % (x - r * 0.2, y - r * 0.32 + sx * r * 0.08, r * 0.4, -sx * r * 0.14), sw=LINE_HAIR * 1.3)
        if glasses:
            out += circle(x, y, r * 0.22, "none", sw=LINE_HAIR)
    mx = cx + ex * 0.7
    my = cy + r * 0.42
    if moustache:
        out += path("M%g %g q%g %g %g 0" % (mx - r * 0.3, my - r * 0.08, r * 0.3, -r * 0.22, r * 0.6), fill=HAIR, sw=LINE_HAIR * 0.8)
    if mood in ("happy", "joy"):
        out += path("M%g %g q%g %g %g 0" % (mx - r * 0.22, my, r * 0.22, r * 0.25, r * 0.44), fill="#b4504a" if mood == "joy" else "none", sw=LINE_HAIR)
    elif mood in ("sad", "cry", "tired"):
        out += path("M%g %g q%g %g %g 0" % (mx - r * 0.2, my + r * 0.08, r * 0.2, -r * 0.16, r * 0.4), sw=LINE_HAIR)
    elif mood == "shout":
        out += ellipse(mx, my + r * 0.04, r * 0.2, r * 0.16, "#7a3b3b", sw=LINE_HAIR)
    elif mood == "angry":
        out += path("M%g %g h%g" % (mx - r * 0.2, my + r * 0.05, r * 0.4), sw=LINE_HAIR)
    else:
        out += path("M%g %g h%g" % (mx - r * 0.12, my, r * 0.24), sw=LINE_HAIR)
    out += ellipse(cx - r * 0.62, cy + r * 0.25, r * 0.16, r * 0.1, CORAL_LIGHT, stroke=None, extra=' opacity="0.6"')
    out += ellipse(cx + r * 0.62, cy + r * 0.25, r * 0.16, r * 0.1, CORAL_LIGHT, stroke=None, extra=' opacity="0.6"')
    return out


POSES = {
    # arms (from shoulder, relative to body height units) and legs; back view flag
    "stand": ([(-0.16, 0.30), (-0.2, 0.45)], [(0.16, 0.30), (0.2, 0.45)], False),
    "joy": ([(-0.2, 0.12), (-0.24, -0.02)], [(0.2, 0.12), (0.24, -0.02)], False),
    "wave": ([(-0.16, 0.30), (-0.2, 0.45)], [(0.22, 0.12), (0.26, -0.02)], False),
    "cry": ([(-0.12, 0.3), (-0.02, 0.12)], [(0.12, 0.3), (0.02, 0.12)], False),
    "reach": ([(-0.22, 0.24), (-0.34, 0.22)], [(0.22, 0.24), (0.34, 0.22)], False),
    "point": ([(-0.16, 0.30), (-0.2, 0.45)], [(0.24, 0.2), (0.38, 0.14)], False),
    "back": ([(-0.16, 0.30), (-0.2, 0.45)], [(0.16, 0.30), (0.2, 0.45)], True),
    "hold": ([(-0.14, 0.3), (0.0, 0.3)], [(0.14, 0.3), (0.0, 0.32)], False),
    "fist": ([(-0.24, 0.22), (-0.3, 0.08)], [(0.16, 0.30), (0.2, 0.45)], False),
    "phone": ([(-0.16, 0.30), (-0.2, 0.45)], [(0.22, 0.14), (0.13, -0.1)], False),
}


def person(x, y, s, kind="hero", pose="stand", mood="tired", look=0.0, bow=0.0, carry=""):
    """A standing figure with its feet at (x, y); bow tilts the upper body forward (degrees)."""
    hgt, top, bottom, hair_c, hair_s, extra = KINDS[kind]
    H = 100 * s * hgt
    child = hgt < 0.7
    hr = H * (0.16 if not child else 0.21)
    if kind == "baby":
        # a swaddled bundle
        out = ellipse(x, y - H * 0.4, H * 0.5, H * 0.36, "#fbf5ea", sw=LINE_THIN)
        out += path("M%g %g q%g %g %g 0" % (x - H * 0.4, y - H * 0.3, H * 0.4, H * 0.2, H * 0.8), stroke=PAPER_SHADE, sw=1.5)
        out += circle(x - H * 0.22, y - H * 0.55, H * 0.28, SKIN, sw=LINE_THIN)
        out += _face(x - H * 0.22, y - H * 0.55, H * 0.28, "closed" if mood != "joy" else "joy")
        out += _hair(x - H * 0.22, y - H * 0.55, H * 0.28, "tuft", hair_c)
        return out
    arm_l, arm_r, back = POSES[pose]
    sw_limb = max(2.5, H * (0.085 if not child else 0.1))
    hip_y = y - H * 0.36
    sh_y = y - H * (0.68 if not child else 0.6)
    body_w = H * (0.14 if not child else 0.15)
    out = ""
    # legs
    for sx in (-1, 1):
        out += limb([(x + sx * body_w * 0.45, hip_y), (x + sx * body_w * 0.55, y - H * 0.03)], bottom, sw_limb, outline=LINE_HAIR)
        out += ellipse(x + sx * body_w * 0.7, y - H * 0.02, sw_limb * 0.85, sw_limb * 0.45, SHOE, sw=LINE_HAIR)
    upper = ""
    hands = ""
    # arms
    for sx, arm in ((-1, arm_l), (1, arm_r)):
        pts = [(x + sx * body_w * 0.85, sh_y + H * 0.03)] + [(x + ax * H, sh_y + ay * H) for ax, ay in arm]
        upper += limb(pts, top, sw_limb * 0.9, outline=LINE_HAIR)
        hx, hy = pts[-1]
        hand = circle(hx, hy, sw_limb * 0.55, SKIN, sw=LINE_HAIR)
        if carry == "receiver":
            hands += hand  # drawn over the handset, after the head
        else:
            upper += hand
    # torso
    skirt = kind in ("mother", "wife", "girl", "bride", "senpai", "grandma")
    bot_w = body_w * (1.5 if skirt else 1.0)
    tor = path("M%g %g Q%g %g %g %g L%g %g L%g %g Z" % (x - body_w, sh_y + H * 0.03, x, sh_y - H * 0.03, x + body_w, sh_y + H * 0.03,
                                                      x + bot_w, hip_y + (H * 0.1 if skirt else 0), x - bot_w, hip_y + (H * 0.1 if skirt else 0)),
               fill=top, sw=LINE_HAIR * 1.3)
    if skirt and kind not in ("bride",):
        tor += path("M%g %g L%g %g L%g %g L%g %g Z" % (x - body_w * 1.05, hip_y - H * 0.04, x + body_w * 1.05, hip_y - H * 0.04,
                                                    x + bot_w, hip_y + H * 0.1, x - bot_w, hip_y + H * 0.1), fill=bottom, sw=LINE_HAIR * 1.3)
    if not back:
        if extra == "tie":
            tor += path("M%g %g L%g %g L%g %g Z" % (x - body_w * 0.4, sh_y, x, sh_y + H * 0.16, x + body_w * 0.4, sh_y), fill=SHIRT, sw=LINE_HAIR)
            tor += path("M%g %g l%g %g l%g %g l%g %g Z" % (x, sh_y + H * 0.02, -H * 0.02, H * 0.12, H * 0.02, H * 0.04, H * 0.02, -H * 0.04),
                        fill=TIE, sw=LINE_HAIR * 0.8)
        if extra == "apron":
            tor += rrect(x - body_w * 0.7, sh_y + H * 0.08, body_w * 1.4, H * 0.34, H * 0.03, "#fbf5ea", sw=LINE_HAIR)
        if extra == "sailor":
            tor += path("M%g %g L%g %g L%g %g" % (x - body_w * 0.8, sh_y + H * 0.02, x, sh_y + H * 0.12, x + body_w * 0.8, sh_y + H * 0.02),
                        stroke="#ffffff", sw=1.4)
            tor += path("M%g %g l%g %g l%g 0 Z" % (x, sh_y + H * 0.12, -H * 0.03, H * 0.05, H * 0.06), fill=TIE, sw=LINE_HAIR * 0.7)
        if extra == "gakuran":
            for i in range(3):
                tor += circle(x, sh_y + H * (0.08 + i * 0.08), H * 0.012, GOLD, stroke=None)
    upper = tor + upper
    # head
    hx, hy = x, sh_y - hr * 0.95
    if kind == "hero" and not back:
        head = group(_hero.head(0, 0, r=17, face={"happy": "smile", "joy": "smile", "cry": "closed", "sad": "tired",
                                                  "angry": "determined", "shout": "surprised"}.get(mood, "tired"), look=look),
                     "translate(%g %g) scale(%g)" % (hx, hy, hr / 17))
        if mood == "cry":
            head += path("M%g %g q-2 6 0 %g q2 -4 0 -%g" % (hx - hr * 0.38, hy + hr * 0.1, hr * 0.6, hr * 0.6), fill="#9fd4f0", stroke="#5a9ac0", sw=0.8)
            head += path("M%g %g q-2 6 0 %g q2 -4 0 -%g" % (hx + hr * 0.38, hy + hr * 0.1, hr * 0.6, hr * 0.6), fill="#9fd4f0", stroke="#5a9ac0", sw=0.8)
    else:
        head = ""
        if hair_s in ("long", "veil", "bob") and not back:
            head += _hair(hx, hy, hr, hair_s, hair_c)
        head += circle(hx, hy, hr, SKIN, sw=LINE_HAIR * 1.3)
        if back:
            head += circle(hx, hy, hr, hair_c if hair_s not in ("bald", "thin") else SKIN, sw=LINE_HAIR * 1.3)
            if kind == "hero":
                head += path("M%g %g q%g %g %g 0" % (hx - hr * 0.8, hy + hr * 0.2, hr * 0.8, hr * 0.5, hr * 1.6), stroke=HAIR_GREY, sw=hr * 0.3)
            if hair_s == "bun":
                head += circle(hx, hy - hr - 2, hr * 0.45, hair_c, sw=LINE_HAIR)
            if hair_s == "long":
                head += rrect(hx - hr, hy, hr * 2, hr * 2, hr * 0.5, hair_c, sw=LINE_HAIR)
        else:
            head += _face(hx, hy, hr, mood, look, glasses=extra == "glasses", moustache=kind in ("hero_30s", "hero_40s"))
            if hair_s not in ("long", "veil", "bob"):
                head += _hair(hx, hy, hr, hair_s, hair_c)
            else:
                head += path("M%g %g A%g %g 0 0 1 %g %g Q%g %g %g %g Z" % (hx - hr - 1, hy + 1, hr + 1, hr + 1, hx + hr + 1, hy + 1,
                                                                        hx, hy - hr * 0.4, hx - hr - 1, hy + 1), fill=hair_c, sw=LINE_HAIR)
    upper += head
    if carry == "receiver":
        # a telephone handset from his ear to his mouth, held in the raised right hand
        ex, ey = hx + hr * 0.9, hy - hr * 0.25
        mx, my = hx + hr * 0.72, hy + hr * 0.95
        upper += path("M%g %g L%g %g" % (ex, ey, mx, my), stroke=INK, sw=hr * 0.42 + 2 * LINE_HAIR)
        upper += path("M%g %g L%g %g" % (ex, ey, mx, my), stroke=PHONE_COLOUR, sw=hr * 0.42)
        for cx, cy in ((ex, ey), (mx, my)):
            upper += ellipse(cx + hr * 0.12, cy, hr * 0.28, hr * 0.36, PHONE_COLOUR, sw=LINE_HAIR)
    upper += hands
    if carry == "satchel":
        upper = upper + rrect(x - body_w * 1.1, sh_y - H * 0.01, body_w * 2.2, H * 0.28, H * 0.04, "#c0392b", sw=LINE_HAIR) if back else upper + rrect(
            x + body_w * 0.4, sh_y + H * 0.1, body_w * 1.2, H * 0.2, H * 0.03, "#c0392b", sw=LINE_HAIR)
    if carry == "briefcase":
        upper += rrect(x + H * 0.12, y - H * 0.5, H * 0.2, H * 0.15, H * 0.02, "#6b4a32", sw=LINE_HAIR)
    if carry == "box":
        upper += rrect(x - H * 0.2, sh_y + H * 0.12, H * 0.4, H * 0.24, H * 0.01, "#c8a46e", sw=LINE_HAIR)
        upper += path("M%g %g h%g" % (x - H * 0.2, sh_y + H * 0.2, H * 0.4), stroke="#8a6a3e", sw=1)
    if carry == "bouquet":
        for i in range(3):
            upper += circle(x - H * 0.04 + i * H * 0.05, sh_y + H * 0.22, H * 0.035, ["#f28ba0", "#fff2a8", "#f6c0d0"][i], sw=LINE_HAIR * 0.7)
    if bow:
        upper = group(upper, "rotate(%g %g %g)" % (bow, x, hip_y))
    return out + upper
