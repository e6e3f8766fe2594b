#!/usr/bin/env python3
"""Clipped samples, peaks and loudness of the game's sound as a player hears it.

The desktop program runs headless with --audio: SDL_mixer mixes the music and every effect the
scenes play, the engine's limiter takes the mix, and SDL's disk audio driver writes it to a file in
real time, as a sound card would play it. All the runs go side by side (35 to 60 seconds, as
busy as the machine is):

- Play: the game scene tapped 2, 5 and 10 times a second, alternately on the left and the right
  half, in two runs of each rate with seeds of their own (their own farts). The loudness of play
  at a rate is taken over the first 7.5 s of taps of its runs, all with the game music on (at ten
  taps a second the hero meets a flame about ten seconds in). The runs at 5 and 10 taps go on to
  the run's end, the flame's sounds over the farts still ringing, the game-over sound and the fade
  to the result screen; at 2 taps the hero only hovers, and the run ends when the taps stop.
- Music alone: each menu screen (title, result, opening, ending) and the game scene, untouched
  for 30 seconds; the loudness of each from its second second on (the game's from its third,
  after the whistle of its start).
- Button clicks: the share button of the title and of the result screen pressed 11 times, 1.9 s
  apart, and the click that dismisses the game's explanation in every play run. A click is the
  difference between its run and the untouched run of its screen, the two lined up at the
  music's first sample (the mixer starts a piece at the start of a buffer, and plays it the same
  way every time). Its loudness is taken over the 100 ms that hold most of it, about the time
  over which the ear sums a short sound; the music's over the 400 ms around that.

    python3 tools/sound_levels.py --marovane build/app/marovane --resources build/resources/
        [--check]     exit 1 on a clipped sample anywhere, a piece of music more than 1 dB from
                      the menus' loudness, play at any rate more than 2 dB from it, or a button
                      click less than 3 dB over the music around it
        [--keep DIR]  keep the recordings (raw signed 16-bit stereo at 44100 Hz) and logs in DIR

Loudness here is the RMS of both channels, in dBFS. A clipped sample is one at either end of the
16-bit range in a recording, or one the program reports saturated in the mix before its limiter.
"""

import argparse
import array
import math
import os
import subprocess
import sys
import tempfile

# What the audio player asks SDL_mixer for; the disk driver writes it as it is.
RATE = 44100
CHANNELS = 2
FULL_SCALE = 32768

MENU_SECONDS = 30
MENUS = ("title", "result", "opening", "ending")  # scenes
MAX_MUSIC_GAP_DB = 1.0
MAX_PLAY_GAP_DB = 2.0
MIN_CLICK_MARGIN_DB = 3.0

TAP_RATES = (2, 5, 10)
SEEDS = (1, 2)
# Taps at each rate: past the run's end at 5 and 10 taps a second, where a flame meets the hero.
TAP_SECONDS = {2: 9, 5: 21, 10: 14}
END_SECONDS = 4  # the game-over sound and the fade to the result screen
# The first-play explanation shows 1.0 s after the game scene starts; a touch dismisses it (the
# click), and the next tap starts the run. The loudness of play is taken from half a second into
# the taps, for 7.5 s, counted from the click as it is heard.
EXPLANATION_TAP = 2.0
PLAY_AFTER_CLICK = (1.0, 8.5)

CLICK_EVERY = 1.9  # the share button is busy for a second after each press
SHARE_BUTTON = {"title": (260, 694), "result": (400, 694)}  # design points, y up
CLICK_SECONDS = 0.1
MUSIC_AROUND_CLICK = (0.15, 0.15)  # seconds of music before and after the click's 100 ms

# In a click run less its untouched run, a stretch of sound is a click: 10 ms blocks above
# -60 dBFS after at least half a second without.
EVENT = 10 ** (-60 / 20)
EVENT_GAP = 0.5


def play_script(rate):
    frames = 60 // rate
    commands = ["wait %.1f" % EXPLANATION_TAP, "tap 240 400", "wait 0.5"]
    for i in range(TAP_SECONDS[rate] * rate):
        commands += ["tap %d 400" % (120 if i % 2 == 0 else 360), "frames %d" % frames]
    return "; ".join(commands + ["wait %d" % END_SECONDS])


def click_script(scene, clicks):
    x, y = SHARE_BUTTON[scene]
    # The result screen opens under an interstitial, which takes the first touch and closes.
    commands = ["wait 1.0", "tap %d %d" % (x, y), "wait 1.0"] if scene == "result" else ["wait 2.0"]
    for _ in range(clicks):
        commands += ["tap %d %d" % (x, y), "wait %.1f" % CLICK_EVERY]
    return "; ".join(commands)


class Run:
    """One program run: its scene and script, how long that lasts, the random seed (the farts'
    choice), the part of it whose loudness counts (seconds from the start), and for the clicks the
    untouched run they are taken against, how many there are and from when on they are looked for
    (the whistle at the game scene's start is not in step with the music in every run)."""

    def __init__(self, name, scene, script, seconds, window=None, seed=None, clicks=0, reference=None,
                 look_from=0.5):
        self.name, self.scene, self.script, self.seconds = name, scene, script, seconds
        self.window, self.seed = window, seed
        self.clicks, self.reference, self.look_from = clicks, reference, look_from
        self.samples = None

    def start(self, marovane, resources, work):
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.recording(work))
        # A small surface of the same shape: the same design points and the same sound, for a
        # quarter of the drawing, so that the runs side by side keep real time on a busy machine.
        command = [marovane, "--headless", "--audio", "--no-java", "--offline", "--surface", "270x480",
                   "--resources", resources,
                   "--writable", os.path.join(work, self.name, ""), "--scene", self.scene, "--script", self.script]
        if self.seed is not None:
            command += ["--seed", str(self.seed)]
        with open(self.log(work), "w") as log:
            self.process = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT)

    def recording(self, work):
        return os.path.join(work, self.name + ".raw")

    def log(self, work):
        return os.path.join(work, self.name + ".log")

    def load(self, work):
        self.samples = array.array("h")
        if os.path.exists(self.recording(work)):  # none when the device could not be opened
            with open(self.recording(work), "rb") as f:
                self.samples.frombytes(f.read())
        if sys.byteorder != "little":
            self.samples.byteswap()

    def part(self, start, end):
        return self.samples[frame(start) * CHANNELS:frame(end) * CHANNELS]


def frame(seconds):
    return int(round(seconds * RATE))


def runs():
    menus = {scene: Run(scene, scene, "wait %d" % MENU_SECONDS, MENU_SECONDS, window=(1, MENU_SECONDS))
             for scene in MENUS}
    game = Run("game", "game", "wait %d" % MENU_SECONDS, MENU_SECONDS, window=(2, MENU_SECONDS))
    plays = []
    for rate in TAP_RATES:
        length = EXPLANATION_TAP + 0.5 + TAP_SECONDS[rate] + END_SECONDS
        for seed in SEEDS:
            plays.append(Run("play%d-%d" % (rate, seed), "game", play_script(rate), length, seed=seed, clicks=1,
                             reference=game, look_from=1.5))
    clicks = []
    for scene in SHARE_BUTTON:
        # The last click some seconds before the untouched run ends, which may have run faster.
        count = int((MENU_SECONDS - 8.0) / CLICK_EVERY)
        clicks.append(Run(scene + "-clicks", scene, click_script(scene, count), MENU_SECONDS, clicks=count,
                          reference=menus[scene]))
    return menus, game, plays, clicks


def dbfs_of_energy(energy, samples):
    return 10 * math.log10(energy / samples / FULL_SCALE ** 2) if energy > 0 and samples else -math.inf


def rms_dbfs(parts):
    energy = sum(sum(x * x for x in p) for p in parts)
    return dbfs_of_energy(energy, sum(len(p) for p in parts))


def dbfs(level):
    return 20 * math.log10(level / FULL_SCALE) if level > 0 else -math.inf


def first_sound(samples):
    """The first frame that is not silence."""
    for i, x in enumerate(samples):
        if x:
            return i // CHANNELS
    return None


class Click:
    def __init__(self, at, click_db, music_db):
        self.at, self.click_db, self.music_db = at, click_db, music_db


def clicks_of(run):
    """The run's clicks, each with its loudness and that of the music around it, and problems.

    The run less its reference, lined up at the music's first sample, is silence until the first
    click; each click starts a stretch of sound in it (the click itself, and the limiter's gain on
    the music while it recovers, both part of what is heard). The clicks are these stretches, in
    the order they come, however late the program ran."""
    ref = run.reference
    start, ref_start = first_sound(run.samples), first_sound(ref.samples)
    if start is None or ref_start is None:
        return [], ["%s: no sound to take the clicks from" % run.name]
    shift = (ref_start - start) * CHANNELS
    first, last = frame(run.look_from), min(len(run.samples), len(ref.samples) - shift) // CHANNELS
    a, b = run.samples, ref.samples
    # The residual's energy per frame, from look_from on.
    energy = [(a[i] - b[i + shift]) ** 2 + (a[i + 1] - b[i + shift + 1]) ** 2
              for i in range(first * CHANNELS, last * CHANNELS, CHANNELS)]
    block = frame(0.01)
    loud = [sum(energy[i:i + block]) / (block * CHANNELS) > (FULL_SCALE * EVENT) ** 2
            for i in range(0, len(energy) - block + 1, block)]
    if any(loud[:frame(0.3) // block]):
        return [], ["%s: does not line up with %s at the music's start" % (run.name, ref.name)]

    onsets, silent = [], frame(EVENT_GAP) // block  # blocks of silence before this one
    for k, is_loud in enumerate(loud):
        if is_loud and silent >= frame(EVENT_GAP) // block:
            onsets.append(k)
        silent = 0 if is_loud else silent + 1
    onsets = onsets[:run.clicks]
    found = []
    width = frame(CLICK_SECONDS)
    for k in onsets:
        # The loudest 100 ms from just before the onset to 0.3 s after it, before the next sound
        # (the first fart comes half a second after the explanation's click).
        lo, hi = max(0, k * block - block), min(len(energy), k * block + frame(0.3) + width)
        window = sum(energy[lo:lo + width])
        best, best_at = window, lo
        for i in range(lo + 1, hi - width + 1):
            window += energy[i + width - 1] - energy[i - 1]
            if window > best:
                best, best_at = window, i
        at = first + best_at  # a frame of the run
        before_s, after_s = MUSIC_AROUND_CLICK
        music = b[(at - frame(before_s)) * CHANNELS + shift:(at + width + frame(after_s)) * CHANNELS + shift]
        found.append(Click(at / RATE, dbfs_of_energy(best, width * CHANNELS), rms_dbfs([music])))
    problems = []
    if len(found) < run.clicks:
        problems.append("%s: %d clicks heard of the %d pressed" % (run.name, len(found), run.clicks))
    return found, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--marovane", required=True)
    parser.add_argument("--resources", required=True)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--keep")
    args = parser.parse_args()

    menus, game, plays, click_runs = runs()
    everything = list(menus.values()) + [game] + plays + click_runs
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        work = args.keep or scratch
        os.makedirs(work, exist_ok=True)
        for run in everything:
            run.start(args.marovane, args.resources, work)
        failed = [run for run in everything if run.process.wait() != 0]
        for run in failed:
            with open(run.log(work)) as f:
                print("%s: the program failed:\n%s" % (run.name, f.read()[-2000:]))
        if failed:
            return 1
        for run in everything:
            run.load(work)
            with open(run.log(work)) as f:
                problems += ["%s: %s" % (run.name, line.strip()) for line in f if "saturated" in line]

    print("%-16s %9s %16s %10s" % ("recording", "seconds", "clipped samples", "peak dBFS"))
    for run in everything:
        s = run.samples
        seconds = len(s) / (RATE * CHANNELS)
        # The limiter keeps every sample under full scale; a sample at either end is a clipped one.
        clipped = s.count(FULL_SCALE - 1) + s.count(-FULL_SCALE)
        peak = max(max(s), -min(s)) if s else 0
        print("%-16s %8.1fs %16d %10.2f" % (run.name, seconds, clipped, dbfs(peak)))
        # Both run in real time, but each on its own clock: only a gross difference means that the
        # device played nothing, or something else than this script reads.
        if not 0.5 * run.seconds < seconds < 1.5 * run.seconds:
            problems.append("%s: %.1f s recorded in a run of %.1f s" % (run.name, seconds, run.seconds))
        if clipped:
            problems.append("%s: %d clipped samples" % (run.name, clipped))

    click_rows = []
    for run in plays + click_runs:
        found, trouble = clicks_of(run)
        problems += trouble
        click_rows += [(run, c) for c in found]
        if run in plays:
            # Play is timed from its click; without one, from when the click was due.
            heard = found[0].at if found else EXPLANATION_TAP
            run.window = (heard + PLAY_AFTER_CLICK[0], heard + PLAY_AFTER_CLICK[1])

    menu_db = rms_dbfs([m.part(*m.window) for m in menus.values()])
    print("\n%-16s %9s %9s" % ("loudness", "RMS dBFS", "vs menus"))
    print("%-16s %9.2f" % ("menus", menu_db))
    rows = [(m.name, [m], MAX_MUSIC_GAP_DB) for m in menus.values()] + [("game music", [game], MAX_MUSIC_GAP_DB)]
    rows += [("play %d taps/s" % rate, [p for p in plays if p.name.startswith("play%d-" % rate)], MAX_PLAY_GAP_DB)
             for rate in TAP_RATES]
    for name, measured, limit in rows:
        level = rms_dbfs([m.part(*m.window) for m in measured])
        print("%-16s %9.2f %+9.2f" % (name, level, level - menu_db))
        if not abs(level - menu_db) <= limit:
            problems.append("%s: %+.1f dB from the menus (at most %.0f)" % (name, level - menu_db, limit))

    print("\n%-16s %7s %15s %15s %8s" % ("click", "at s", "click dBFS", "music dBFS", "margin"))
    for run, c in click_rows:
        margin = c.click_db - c.music_db
        print("%-16s %7.2f %15.2f %15.2f %+8.2f" % (run.name, c.at, c.click_db, c.music_db, margin))
        if not margin >= MIN_CLICK_MARGIN_DB:
            problems.append("%s: the click at %.1f s is %+.1f dB over the music around it (at least %+.0f)"
                            % (run.name, c.at, margin, MIN_CLICK_MARGIN_DB))
    print("(a click over its loudest %d ms, the music over the %d ms around them)"
          % (CLICK_SECONDS * 1000, (CLICK_SECONDS + sum(MUSIC_AROUND_CLICK)) * 1000))
    for p in problems:
        print("problem: " + p)
    return 1 if args.check and problems else 0


if __name__ == "__main__":
    sys.exit(main())
