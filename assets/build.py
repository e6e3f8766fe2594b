#!/usr/bin/env python3
"""Builds the resource folder from the sources in this folder.

    python3 assets/build.py --out <resource folder> --work <scratch folder> [--jobs N]

Every asset the manifest lists is made here: pictures as SVG text rasterised by rsvg-convert at
two pixels per point, sounds synthesised and encoded to Ogg Vorbis by oggenc, the animation data
written as JSON, the font copied from Debian's IPA Mincho. An output is made again only when
what it is made from has changed: a picture when its SVG text changes, a sound when the
synthesiser's code changes, so a rebuild after a small edit takes seconds.
"""
import argparse
import concurrent.futures
import hashlib
import os
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))

import registry  # noqa: E402
import web  # noqa: E402

FONT_FILE = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"
FONT_LICENCE = "/usr/share/doc/fonts-ipafont-mincho/copyright"


def read_manifest(path=os.path.join(HERE, "manifest.tsv")):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            p, w, h, group, note = line.rstrip("\n").split("\t")
            rows.append({"path": p, "w": None if w == "-" else int(w), "h": None if h == "-" else int(h),
                         "group": group, "note": note})
    return rows


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def digest(*parts):
    h = hashlib.sha1()
    for p in parts:
        h.update(p if isinstance(p, bytes) else str(p).encode("utf-8"))
        h.update(b"\0")
    return h.hexdigest()


class Builder:
    def __init__(self, out, work, jobs):
        self.out = out
        self.work = work
        self.jobs = jobs
        self.made = 0
        self.kept = 0

    def stamp_path(self, rel):
        return os.path.join(self.work, "stamps", rel + ".sha1")

    def up_to_date(self, rel, key):
        target = os.path.join(self.out, rel)
        try:
            with open(self.stamp_path(rel)) as f:
                return f.read().strip() == key and os.path.exists(target)
        except OSError:
            return False

    def mark(self, rel, key):
        p = self.stamp_path(rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "w") as f:
            f.write(key)

    def target(self, rel):
        t = os.path.join(self.out, rel)
        os.makedirs(os.path.dirname(t), exist_ok=True)
        return t


def rasterise(job):
    rel, svg, w, h, svg_path, target = job
    os.makedirs(os.path.dirname(svg_path), exist_ok=True)
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg)
    tmp = target + ".tmp.png"
    r = subprocess.run(["rsvg-convert", "-w", str(w * 2), "-h", str(h * 2), "-o", tmp, svg_path],
                       capture_output=True, text=True)
    if r.returncode != 0:
        return rel, "rsvg-convert failed: " + r.stderr.strip()
    size = png_size(tmp)
    if size != (w * 2, h * 2):
        return rel, "made %s, expected %dx%d pixels" % (size, w * 2, h * 2)
    os.replace(tmp, target)
    return rel, None


def render_second_sound(job):
    """The web build's second encoding of a sound, from its WAV file (rendered again if gone)."""
    rel, wav_path, target = job
    if not os.path.exists(wav_path):
        import audio
        os.makedirs(os.path.dirname(wav_path), exist_ok=True)
        try:
            audio.render(rel, wav_path)
        except ValueError as e:
            return rel, str(e)
    return web.encode_second((rel, wav_path, target))


def build_web_extras(b, rows, audio_key, errors):
    """The font subset and the second sound encoding: outputs beside the manifest's, not in it."""
    chars = web.game_characters(os.path.dirname(HERE))
    key = digest("".join(chars), FONT_FILE, os.path.getsize(FONT_FILE), os.path.getmtime(FONT_FILE),
                 open(os.path.join(HERE, "lib", "web.py"), "rb").read())
    if b.up_to_date(web.FONT_SUBSET, key):
        b.kept += 1
    else:
        lacking = web.subset_font(FONT_FILE, b.target(web.FONT_SUBSET), chars)
        if lacking:
            errors.append("%s: the font has no glyph for %r" % (web.FONT_SUBSET, "".join(lacking)))
        else:
            b.mark(web.FONT_SUBSET, key)
            b.made += 1
    jobs = []
    for r in rows:
        if not r["path"].endswith(".ogg"):
            continue
        rel = web.second_sound_path(r["path"])
        skey = digest(audio_key, r["path"], open(os.path.join(HERE, "lib", "web.py"), "rb").read())
        if b.up_to_date(rel, skey):
            b.kept += 1
            continue
        jobs.append(((r["path"], os.path.join(b.work, "wav", r["path"] + ".wav"), b.target(rel)), rel, skey))
    with concurrent.futures.ProcessPoolExecutor(max_workers=b.jobs) as procs:
        futures = {procs.submit(render_second_sound, job): (rel, skey) for job, rel, skey in jobs}
        for fut in concurrent.futures.as_completed(futures):
            rel, skey = futures[fut]
            _, err = fut.result()
            if err:
                errors.append("%s: %s" % (rel, err))
            else:
                b.mark(rel, skey)
                b.made += 1


def render_sound(job):
    rel, wav_path, target = job
    import audio
    os.makedirs(os.path.dirname(wav_path), exist_ok=True)
    try:
        audio.render(rel, wav_path)
    except ValueError as e:
        return rel, str(e)
    tmp = target + ".tmp.ogg"
    r = subprocess.run(["oggenc", "-Q", "-q", "4", "-o", tmp, wav_path], capture_output=True, text=True)
    if r.returncode != 0:
        return rel, "oggenc failed: " + r.stderr.strip()
    os.replace(tmp, target)
    return rel, None


GROUP_NAMES = {
    "game": "game (everything the game scene loads, the 70 story pictures included)",
    "shell": "shell (the opaque backdrop of the opening and the ending)",
}


def readme_tables(rows):
    """The memory and asset tables of README.md, made from the manifest."""
    totals = {}
    for r in rows:
        if r["w"] is not None:
            totals[r["group"]] = totals.get(r["group"], 0) + r["w"] * r["h"] * 16
    mem = ["| group | MB |", "|---|---|"]
    mem += ["| %s | %.1f |" % (GROUP_NAMES.get(g, g), v / 1e6) for g, v in totals.items()]
    mem.append("| all together | %.1f |" % (sum(totals.values()) / 1e6))
    table = ["| path | size (points) | group | what the layout relies on |", "|---|---|---|---|"]
    for r in rows:
        size = "%d × %d" % (r["w"], r["h"]) if r["w"] is not None else "—"
        table.append("| `%s` | %s | %s | %s |" % (r["path"], size, r["group"], r["note"].replace("|", "/")))
    return "\n".join(mem) + "\n", "\n".join(table) + "\n"


def sync_readme(rows, write):
    """Checks (or, with write, rewrites) the generated parts of README.md between their markers."""
    path = os.path.join(HERE, "README.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    new = text
    for name, content in zip(("memory", "assets"), readme_tables(rows)):
        start, end = "<!-- %s table -->\n" % name, "<!-- end of %s table -->" % name
        i, j = new.find(start), new.find(end)
        if i < 0 or j < 0:
            continue
        new = new[:i + len(start)] + content + new[j:]
    if new != text:
        if write:
            with open(path, "w", encoding="utf-8") as f:
                f.write(new)
        else:
            print("assets/README.md: its tables differ from manifest.tsv; run assets/build.py --write-readme")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    ap.add_argument("--out", help="resource folder to fill")
    ap.add_argument("--work", help="scratch folder for SVG texts, WAV files and stamps")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--stamp", help="file to touch when everything is built")
    ap.add_argument("--write-readme", action="store_true", help="only rewrite the tables of README.md")
    args = ap.parse_args()

    rows = read_manifest()
    sync_readme(rows, args.write_readme)
    if args.write_readme:
        return
    if not args.out or not args.work:
        ap.error("--out and --work are needed")
    makers = registry.makers()
    listed = {r["path"] for r in rows}
    missing = sorted(listed - set(makers))
    extra = sorted(set(makers) - listed)
    if missing or extra:
        sys.exit("manifest and registry disagree; no maker for %s; not in the manifest: %s" % (missing, extra))

    b = Builder(args.out, args.work, args.jobs)
    errors = []
    picture_jobs, sound_jobs = [], []
    audio_key = digest(*(open(os.path.join(HERE, "lib", n), "rb").read() for n in ("audio.py", "music.py")))

    for r in rows:
        rel = r["path"]
        kind, make = makers[rel]
        if kind == "svg":
            svg = make()
            key = digest(svg, r["w"], r["h"])
            if b.up_to_date(rel, key):
                b.kept += 1
                continue
            picture_jobs.append(((rel, svg, r["w"], r["h"], os.path.join(b.work, "svg", rel + ".svg"), b.target(rel)), key))
        elif kind == "sound":
            key = digest(audio_key, rel)
            if b.up_to_date(rel, key):
                b.kept += 1
                continue
            sound_jobs.append(((rel, os.path.join(b.work, "wav", rel + ".wav"), b.target(rel)), key))
        elif kind == "text":
            data = make()
            key = digest(data)
            if not b.up_to_date(rel, key):
                with open(b.target(rel), "w", encoding="utf-8") as f:
                    f.write(data)
                b.mark(rel, key)
                b.made += 1
            else:
                b.kept += 1
        elif kind == "copy":
            src = make()
            key = digest(src, os.path.getsize(src), os.path.getmtime(src))
            if not b.up_to_date(rel, key):
                shutil.copyfile(src, b.target(rel))
                b.mark(rel, key)
                b.made += 1
            else:
                b.kept += 1

    keys = {job[0]: key for job, key in picture_jobs + sound_jobs}
    # Sounds are pure Python arithmetic: processes. Pictures wait on rsvg-convert: threads.
    with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as procs, \
            concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as threads:
        futures = [procs.submit(render_sound, job) for job, _ in sound_jobs]
        futures += [threads.submit(rasterise, job) for job, _ in picture_jobs]
        for fut in concurrent.futures.as_completed(futures):
            rel, err = fut.result()
            if err:
                errors.append("%s: %s" % (rel, err))
            else:
                b.mark(rel, keys[rel])
                b.made += 1

    build_web_extras(b, rows, audio_key, errors)

    for r in rows:
        t = os.path.join(args.out, r["path"])
        if not os.path.exists(t):
            errors.append("%s: missing after the build" % r["path"])
        elif r["w"] is not None and png_size(t) != (r["w"] * 2, r["h"] * 2):
            errors.append("%s: %s pixels, the manifest says %dx%d points" % (r["path"], png_size(t), r["w"], r["h"]))
    shutil.copyfile(os.path.join(HERE, "manifest.tsv"), os.path.join(args.out, "manifest.tsv"))
    if errors:
        sys.exit("resource build failed:\n  " + "\n  ".join(errors))
    print("resources: %d made, %d up to date, in %s" % (b.made, b.kept, args.out))
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("ok\n")


if __name__ == "__main__":
    main()
