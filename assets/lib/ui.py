"""Buttons, the bar, windows and masks: everything the player presses or reads in a frame."""
from style import *
import hero


def pause_icon(cx, cy, s, colour):
    return (rrect(cx - s * 0.55, cy - s * 0.6, s * 0.36, s * 1.2, s * 0.1, colour, sw=LINE_THIN)
            + rrect(cx + s * 0.19, cy - s * 0.6, s * 0.36, s * 1.2, s * 0.1, colour, sw=LINE_THIN))


def stop_button(pressed, w=88, h=80):
    """The stop button: a coral tag hanging from the top right of the bar, with a pause sign and
    the word for a break under it."""
    dy = 4 if pressed else 0
    face = mix(CORAL, INK, 0.18) if pressed else CORAL
    body = ""
    # hanging tag: flush with the top edge and the right edge
    body += path("M6 0 H%g V%g Q%g %g %g %g H%g Q6 %g 6 %g Z" % (w, h - 6, w, h - 2, w - 4, h - 2, 18, h - 2, h - 14),
                 fill=CORAL_DARK, stroke=INK, sw=LINE)
    body += path("M6 0 H%g V%g Q%g %g %g %g H%g Q6 %g 6 %g Z" % (w, h - 12 + dy, w, h - 8 + dy, w - 4, h - 8 + dy, 18,
                                                              h - 8 + dy, h - 20 + dy),
                 fill=face, stroke=INK, sw=LINE)
    if not pressed:
        body += path("M16 6 H%g" % (w - 10), stroke=CORAL_LIGHT, sw=3)
    body += pause_icon(w / 2 + 3, 28 + dy, 22, PAPER)
    body += text(w / 2 + 3, 56 + dy, "休憩", 17, fill=PAPER, weight=0.8)
    return doc(w, h, body)


def bar_svg(w=480, h=80):
    """Paper band across the top on which the story sentence is written in black."""
    defs = lin_grad("paper", [(0, "#fbf5ea"), (1, PAPER)], 0, 0, 0, 1)
    body = '<rect width="%g" height="%g" fill="url(#paper)"/>' % (w, h - 6)
    body += path("M0 %g H%g" % (h - 6, w), sw=LINE)
    # a torn shadow under the band and ruled lines like a notebook
    body += '<rect y="%g" width="%g" height="4" fill="%s" opacity="0.35"/>' % (h - 4.5, w, INK)
    body += path("M0 %g H%g" % (h - 16, w), stroke=mix(PAPER, TEAL, 0.35), sw=1)
    body += path("M8 0 V%g" % (h - 8), stroke=mix(PAPER, CORAL, 0.5), sw=1.2)
    return doc(w, h, body, defs)


def window_svg(w, h, title=None, title_size=30, style="paper", deco=True):
    """A framed paper window with an optional title plate at the top."""
    body = rrect(6, 10, w - 12, h - 16, 22, INK, stroke=None, extra=' opacity="0.35"')
    body += rrect(4, 4, w - 12, h - 14, 22, PAPER, sw=LINE)
    body += rrect(14, 14, w - 32, h - 34, 14, "none", stroke=PAPER_SHADE, sw=2, extra=' stroke-dasharray="2 6"')
    if title:
        body += rrect(w / 2 - 130, 18, 256, 52, 26, INDIGO, sw=LINE)
        body += text(w / 2 - 2, 44, title, title_size, fill=PAPER, weight=0.9)
    if deco:
        for x, y in ((34, 34), (w - 42, 34)):
            body += sparkle(x, y, 7, GOLD)
    return body


def pause_window_svg(w=400, h=420):
    body = window_svg(w, h, "ひと休み")
    body += text(w / 2 - 2, h - 44, "おじさんも、ちょっと休憩。", 17, fill=INK_SOFT)
    return doc(w, h, body)


def mask_svg(w, h, opacity, colour="#120e1c"):
    return doc(w, h, '<rect width="%g" height="%g" fill="%s" opacity="%g"/>' % (w, h, colour, opacity))


def backdrop_svg(w=480, h=1040):
    """Opaque night backdrop of the opening, with the softest vignette of the ink colour."""
    defs = rad_grad("v", [(0, "#241c36"), (1, "#0e0b16")], 0.5, 0.5, 0.75)
    return doc(w, h, '<rect width="%g" height="%g" fill="url(#v)"/>' % (w, h), defs)


def speaker_icon(cx, cy, on, colour=INK):
    body = path("M%g %g h8 l10 -9 v26 l-10 -9 h-8 Z" % (cx - 16, cy - 4), fill=colour, stroke=colour, sw=1.5)
    if on:
        body += path("M%g %g q6 8 0 16" % (cx + 6, cy - 8), stroke=colour, sw=3)
        body += path("M%g %g q10 14 0 28" % (cx + 12, cy - 14), stroke=colour, sw=3)
    else:
        body += path("M%g %g l12 12 M%g %g l-12 12" % (cx + 5, cy - 6, cx + 17, cy - 6), stroke=CORAL_DARK, sw=3.5)
    return body


def sound_switch(on, w=72, h=64):
    style = "plain" if on else "night"
    fill, lip, ink, shine = BUTTON_STYLES[style]
    lip_h = 5
    body = rrect(2.5, 2.5 + lip_h, w - 5, h - 5 - lip_h, 16, lip, sw=LINE)
    body += rrect(2.5, 2.5, w - 5, h - 5 - lip_h, 16, fill, sw=LINE)
    if on:
        body += path("M16 8 H%g" % (w - 16), stroke=shine, sw=3)
    body += speaker_icon(w / 2 - 2, (h - lip_h) / 2 + 1, on, colour=ink)
    return doc(w, h, body)


def share_icon(cx, cy, colour):
    body = circle(cx - 7, cy, 3.6, colour, stroke=None) + circle(cx + 7, cy - 7, 3.6, colour, stroke=None)
    body += circle(cx + 7, cy + 7, 3.6, colour, stroke=None)
    body += path("M%g %g L%g %g M%g %g L%g %g" % (cx - 7, cy, cx + 7, cy - 7, cx - 7, cy, cx + 7, cy + 7), stroke=colour, sw=2)
    return body


def small_button(label, pressed, style="plain", w=120, h=64, icon=None):
    """Top-corner buttons: an icon on the left and the word beside it."""
    fill, lip, ink, shine = BUTTON_STYLES[style]
    lip_h = 5
    dy = lip_h if pressed else 0
    face = mix(fill, INK, 0.18) if pressed else fill
    body = rrect(2.5, 2.5 + lip_h, w - 5, h - 5 - lip_h, 16, lip, sw=LINE)
    body += rrect(2.5, 2.5 + dy, w - 5, h - 5 - lip_h, 16, face, sw=LINE)
    if not pressed:
        body += path("M16 8 H%g" % (w - 16), stroke=shine, sw=3)
    cy = (h - lip_h) / 2 + 1 + dy
    tx = w / 2
    if icon == "share":
        body += share_icon(26, cy, ink)
        tx = w / 2 + 12
    elif icon == "game":
        # a little controller
        body += rrect(14, cy - 8, 26, 16, 7, ink, stroke=None)
        body += path("M20 %g h8 M24 %g v8" % (cy, cy - 4), stroke=face, sw=2.2)
        body += circle(33, cy - 2, 1.8, face, stroke=None) + circle(36, cy + 2, 1.8, face, stroke=None)
        tx = w / 2 + 12
    size = min(22, (w - (40 if icon else 16)) / max(1, len(label)))
    body += text(tx, cy, label, size, fill=ink if not pressed else mix(ink, face, 0.15), weight=0.9)
    return doc(w, h, body)


def review_window_svg(w=420, h=500):
    body = window_svg(w, h, "おねがい", deco=True)
    lines = ["ここまで遊んでくれて", "ありがとう。", "よかったらレビューで", "おじさんを応援してください。"]
    for i, s in enumerate(lines):
        body += text(w / 2, 92 + i * 28, s, 20, fill=INK, weight=0.3)
    # the hero's head, bowing his thanks, beside the title plate
    body += group(hero.head(0, 0, r=15, face="closed"), "translate(%g %g) rotate(-18)" % (w - 52, 52))
    return doc(w, h, body)


def how_to_svg(w=400, h=480):
    """How to play, drawn as a page of the same notebook as the bar."""
    body = window_svg(w, h, "あそびかた", deco=False)
    # two hands and the screen halves
    sx, sy, sw_, sh = 60, 92, 280, 200
    body += rrect(sx, sy, sw_, sh, 16, "#fbe3d3", sw=LINE)
    body += path("M%g %g V%g" % (sx + sw_ / 2, sy + 8, sy + sh - 8), sw=LINE_THIN, extra=' stroke-dasharray="6 6"')
    fig = hero.figure("fly")
    body += group(fig, "translate(%g %g) scale(0.8)" % (sx + 10, sy + 60))
    body += group(group(hero.figure("fly"), "translate(100 0) scale(-1 1)"), "translate(%g %g) scale(0.8)" % (sx + sw_ - 90, sy + 60))
    body += text(sx + sw_ / 4, sy + 30, "左をタップ", 18, fill=INK, weight=0.5)
    body += text(sx + sw_ * 3 / 4, sy + 30, "右をタップ", 18, fill=INK, weight=0.5)
    body += path("M%g %g h-36 m10 -8 l-10 8 l10 8" % (sx + sw_ / 4 + 20, sy + sh - 22), stroke=CORAL_DARK, sw=3.5)
    body += path("M%g %g h36 m-10 -8 l10 8 l-10 8" % (sx + sw_ * 3 / 4 - 20, sy + sh - 22), stroke=CORAL_DARK, sw=3.5)
    lines = [("画面の左右をタップすると", 0), ("おならで飛びます。", 0), ("炎に当たらないように", 1), ("どこまでも上へ！", 1)]
    for i, (s, hot) in enumerate(lines):
        body += text(w / 2, 330 + i * 30, s, 21, fill=CORAL_DARK if hot and i == 3 else INK, weight=0.6)
    body += text(w / 2, h - 34, "― タップしてはじめる ―", 16, fill=INK_SOFT)
    return doc(w, h, body)
