"""What the web build ships beside the desktop's resource folder.

- The font cut down to the characters the game can draw: every character of the string literals
  of the game's sources and of the ad stand-ins (the story, the ending, the captions), printable
  ASCII and the full-width forms, as a plain TrueType file (the page reads its tables itself).
  The desktop keeps the whole font.
- A second encoding of every sound, MP3, for browsers that cannot decode Ogg Vorbis; made from
  the same WAV file as the Ogg one, never from the Ogg file.
Nothing here changes a file the desktop reads.
"""
import os
import re
import subprocess

FONT_SUBSET = "Font/HGRME.web.ttf"
SECOND_SOUND_EXT = ".mp3"

# Sources whose string literals may reach the screen.
TEXT_SOURCE_DIRS = ("game", "engine/ads")
ALWAYS = [chr(c) for c in range(0x20, 0x7F)] + [chr(c) for c in range(0xFF01, 0xFF5F)] + ["\u3000"]

_LITERAL = re.compile(r'(?<![A-Za-z0-9_\'])(?:u8)?"((?:[^"\\\n]|\\.)*)"')
_SIMPLE_ESCAPES = {"n": 10, "t": 9, "r": 13, "\\": 92, '"': 34, "'": 39, "a": 7, "b": 8, "f": 12, "v": 11, "?": 63}


def unescape_literal(body):
    """The bytes of a C++ narrow string literal's body (\\x, octal and the simple escapes)."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        n = body[i + 1]
        if n == "x":
            m = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif n in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            out.append(_SIMPLE_ESCAPES.get(n, ord(n) & 0xFF))
            i += 2
    return bytes(out)


def game_characters(repo):
    """Every character the game can draw, sorted."""
    chars = set(ALWAYS)
    for d in TEXT_SOURCE_DIRS:
        for folder, _, names in os.walk(os.path.join(repo, d)):
            for name in sorted(names):
                if not name.endswith((".cpp", ".h")):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    text = f.read()
                for m in _LITERAL.finditer(text):
                    chars |= set(unescape_literal(m.group(1)).decode("utf-8", "ignore"))
    return sorted(c for c in chars if c >= " ")


def _subset_in_process(src, dst, chars):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    font = TTFont(src)
    cmap = font.getBestCmap()
    lacking = [c for c in chars if ord(c) not in cmap]
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    # Hinting stays: FreeType rounds advances through it, and the lines must break where they do
    # on the desktop.
    subsetter = subset.Subsetter(options=options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    tmp = dst + ".tmp"
    subset.save_font(font, tmp, options)
    os.replace(tmp, dst)
    return lacking


def _has_font_tools():
    import importlib.util
    return all(importlib.util.find_spec(m) is not None for m in ("fontTools",))


def subset_font(src, dst, chars):
    """Writes the subset; returns the characters the full font lacks (none are expected).
    Debian's fonttools belongs to Debian's Python: another interpreter running the build
    hands the work to that one."""
    if _has_font_tools():
        return _subset_in_process(src, dst, chars)
    r = subprocess.run(["/usr/bin/python3", os.path.abspath(__file__), "subset", src, dst],
                       input="".join(chars), capture_output=True, text=True, encoding="utf-8")
    if r.returncode != 0:
        raise RuntimeError("font subset failed: " + r.stderr.strip())
    return list(r.stdout)


def second_sound_path(rel):
    return rel[: -len(".ogg")] + SECOND_SOUND_EXT


def encode_second(job):
    """(rel, wav, target): the MP3 of one sound. Returns (rel, error or None)."""
    rel, wav_path, target = job
    tmp = target + ".tmp.mp3"
    r = subprocess.run(["lame", "--quiet", "--noreplaygain", "-V", "5", wav_path, tmp], capture_output=True, text=True)
    if r.returncode != 0:
        return rel, "lame failed: " + r.stderr.strip()
    os.replace(tmp, target)
    return rel, None


if __name__ == "__main__":
    import sys
    if len(sys.argv) == 4 and sys.argv[1] == "subset":
        sys.stdout.write("".join(_subset_in_process(sys.argv[2], sys.argv[3], list(sys.stdin.read()))))
    else:
        sys.exit("usage: web.py subset SOURCE_FONT TARGET < characters")
