"""The two skeletal animations: the flame "Hono" and the logo "Rogo", with their part pictures.

Both follow the engine's .ExportJson format (engine/skeleton/FORMAT.md): parts without rotation,
keyframes at 60 frames a second, part pictures beside the data file.
"""
import json

from style import *
import hero

FLAME_STYLES = {
    "warm": (FLAME_RED, FLAME_ORANGE, FLAME_YELLOW, FLAME_WHITE),
    "cold": (FLAME_BLUE_DARK, FLAME_BLUE, FLAME_BLUE_LIGHT, FLAME_BLUE_WHITE),
}


def flame_shape(w, h, lean):
    """A flame filling w x h: a round base and three tongues, the middle one tallest, its tip
    leaning by lean points. Drawn in a 36 x 40 frame and scaled to w x h."""
    pts = [(18, 39), (27, 37.5), (33.5, 31), (34.5, 22), (32 + lean * 0.3, 8.5), (27.5, 16.5), (25, 13),
           (18 + lean, 1.5), (12.5, 13), (9.5, 17), (4.5 + lean * 0.3, 9.5), (1.5, 21), (2.5, 31), (9, 37.5)]
    sx, sy = w / 36.0, h / 40.0
    return smooth([(x * sx, y * sy) for x, y in pts], closed=True)


def flame_part_svg(style, part, variant, w, h):
    dark, mid, light, white = FLAME_STYLES[style]
    lean = (-3.0 if variant == "a" else 3.0) * (w / 36)
    if part == "outer":
        defs = lin_grad("f", [(0, light), (0.45, mid), (1, dark)], 0, 1, 0, 0)
        body = path(flame_shape(w, h, lean), fill="url(#f)", stroke=INK, sw=LINE_THIN)
        # a tongue of flame licking up one side
        body += path("M%g %g Q%g %g %g %g" % (w * 0.3, h * 0.8, w * 0.2 + lean, h * 0.45, w * 0.38 + lean, h * 0.28),
                     stroke=white, sw=1.6, extra=' opacity="0.7"')
        return doc(w, h, body, defs)
    defs = lin_grad("c", [(0, white), (1, light)], 0, 1, 0, 0)
    body = path(flame_shape(w, h, lean * 0.6), fill="url(#c)", stroke=None)
    body += ellipse(w / 2, h * 0.72, w * 0.22, h * 0.16, "#ffffff", stroke=None, extra=' opacity="0.8"')
    return doc(w, h, body, defs)


def hono_data():
    def track(style, part, keys):
        out = []
        for frame, variant, sx, sy in keys:
            k = {"frame": frame, "picture": "%s_%s_%s.png" % (style, part, variant)}
            if part == "core":
                k["y"] = -5
            if sx != 1:
                k["scaleX"] = sx
            if sy != 1:
                k["scaleY"] = sy
            out.append(k)
        return out

    def movement(name, style, frames):
        q = frames / 4
        outer = [(0, "a", 1, 1), (round(q), "b", 0.96, 0.93), (round(2 * q), "a", 0.98, 0.97),
                 (round(3 * q), "b", 0.95, 0.91), (frames, "a", 1, 1)]
        core = [(0, "b", 1, 1), (round(q), "a", 0.9, 1.08), (round(2 * q), "b", 1.05, 0.9),
                (round(3 * q), "a", 0.92, 1.05), (frames, "b", 1, 1)]
        return {"name": name, "frames": frames, "blendFrames": 0, "loop": True,
                "tracks": {"outer": track(style, "outer", outer), "core": track(style, "core", core)}}

    data = {
        "format": "marovane-skeleton",
        "version": 1,
        "frameRate": 60,
        "note": "Flame of one 40-point cell: every pose stays inside 36 x 40 points, centred on the origin.",
        "armatures": [{
            "name": "Hono",
            "parts": [
                {"name": "outer", "picture": "warm_outer_a.png", "z": 0},
                {"name": "core", "picture": "warm_core_a.png", "z": 1, "y": -5},
            ],
            "movements": [movement("Hono1", "warm", 32), movement("Hono2", "cold", 24)],
        }],
    }
    return json.dumps(data, indent=1, ensure_ascii=False)


# Logo parts: an emblem of the hero rising on his puff, the word mark and a line under it.
def logo_mark_svg(w=120, h=120):
    defs = rad_grad("sun", [(0, DAWN_GOLD), (0.6, CORAL_LIGHT), (1, CORAL)], 0.5, 0.65, 0.6)
    body = circle(w / 2, h / 2, w / 2 - 4, "url(#sun)", sw=LINE)
    body += '<clipPath id="cl"><circle cx="%g" cy="%g" r="%g"/></clipPath>' % (w / 2, h / 2, w / 2 - 6)
    inner = cloud(30, 100, 70, 22, fill=CLOUD, shade=CLOUD_SHADE, seed=3)
    inner += cloud(95, 108, 60, 18, fill=CLOUD, shade=CLOUD_SHADE, seed=4)
    inner += group(hero.figure("fly"), "translate(%g %g) scale(0.62) rotate(60 50 60)" % (w / 2 - 28, 14))
    inner += group(hero.puff_svg().split("</defs>")[1][:-6], "translate(%g %g) scale(0.6)" % (w / 2 - 4, 66))
    body += '<g clip-path="url(#cl)">%s</g>' % inner
    body += circle(w / 2, h / 2, w / 2 - 4, "none", sw=LINE)
    return doc(w, h, body, defs)


def logo_word_svg(w=300, h=64):
    body = text(w / 2, h / 2 - 2, "MAROVANE", 44, fill=PAPER, weight=1.2, outline=INK, outline_w=7, spacing=5)
    return doc(w, h, body)


def logo_sub_svg(w=200, h=24):
    body = path("M8 12 H52 M148 12 H192", stroke=GOLD, sw=2)
    body += text(w / 2, 12, "g a m e s", 16, fill=GOLD, weight=0.4, outline=INK, outline_w=3)
    return doc(w, h, body)


def rogo_data():
    """The logo holds still while its 120 blend-in frames (two seconds) run: the emblem rises
    into place and the line under the word mark fades up. The movement itself is never seen
    for long, since the logo scene moves on as soon as it starts."""
    data = {
        "format": "marovane-skeleton",
        "version": 1,
        "frameRate": 60,
        "armatures": [{
            "name": "Rogo",
            "parts": [
                {"name": "mark", "picture": "rogo_mark.png", "z": 1, "y": 18, "scaleX": 0.92, "scaleY": 0.92},
                {"name": "word", "picture": "rogo_word.png", "z": 2, "y": -38},
                {"name": "sub", "picture": "rogo_sub.png", "z": 2, "y": -84, "opacity": 60},
            ],
            "movements": [{
                "name": "Rogo",
                "frames": 60,
                "blendFrames": 120,
                "loop": False,
                "tracks": {
                    "mark": [{"frame": 0, "y": 44}, {"frame": 30, "y": 48}, {"frame": 60, "y": 44}],
                    "word": [{"frame": 0, "y": -38}],
                    "sub": [{"frame": 0, "y": -84}],
                },
            }],
        }],
    }
    return json.dumps(data, indent=1, ensure_ascii=False)
