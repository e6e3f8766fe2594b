#!/usr/bin/env python3
"""Clipped samples, peak and loudness of the game's sound as a player hears it.

The desktop program runs headless with --audio: SDL_mixer mixes the music and every effect the
scenes play, and SDL's disk audio driver writes the mix to a file in real time, as a sound card
would play it. Play is the game scene tapped ten times a second, alternately on the left and the
right half. At that pace the hero meets a flame after about nine seconds, so four fresh runs,
each with a random seed of its own (its own farts), give the 30 seconds of taps with the game
music on whose loudness is taken: the first 7.5 seconds of each. Each run then goes on to its
end, the flame's sounds over the farts still ringing, the game-over sound and the fade to the
result screen, and none of it may clip. Each menu screen (title, result, opening, ending) runs
untouched for 30 seconds. The runs go side by side; the whole measurement takes about 35 seconds.

    python3 tools/sound_levels.py --marovane build/app/marovane --resources build/resources/
        [--check]     exit 1 on any clipped sample, or a menu more than 2 dB louder or quieter than play
        [--keep DIR]  keep the recordings (raw signed 16-bit stereo at 44100 Hz) and logs in DIR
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

SECONDS = 30
PLAY_RUNS = 4
TAPS_PER_SECOND = 10
TAP_SECONDS = 12  # past the run's end at a flame, which the game sees after about nine seconds
END_SECONDS = 4  # the game-over sound and the fade to the result screen
MAX_GAP_DB = 2.0
MENUS = ("title", "result", "opening", "ending")  # scenes

# The first-play explanation shows 1.0 s after the game scene starts; a touch dismisses it and
# makes the scene ready, and the next tap starts the run.
PLAY_START = ["wait 1.2", "tap 240 400", "wait 0.3"]
PLAY_START_SECONDS = 1.5


def play_script():
    frames = 60 // TAPS_PER_SECOND
    taps = []
    for i in range(TAP_SECONDS * TAPS_PER_SECOND):
        taps += ["tap %d 400" % (120 if i % 2 == 0 else 360), "frames %d" % frames]
    return "; ".join(PLAY_START + taps + ["wait %d" % END_SECONDS])


class Run:
    """One program run: its scene, its script and how long that lasts, the part of its recording
    to take the loudness of (seconds from the start), and the random seed (the farts' choice)."""

    def __init__(self, name, scene, script, seconds, window, seed=None):
        self.name, self.scene, self.script = name, scene, script
        self.seconds, self.window, self.seed = seconds, window, seed

    def start(self, marovane, resources, work):
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.recording(work))
        command = [marovane, "--headless", "--audio", "--no-java", "--offline", "--resources", resources,
                   "--writable", os.path.join(work, self.name, ""), "--scene", self.scene, "--script", self.script]
        if self.seed is not None:
            command += ["--seed", str(self.seed)]
        with open(os.path.join(work, self.name + ".log"), "w") as log:
            self.process = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT)

    def recording(self, work):
        return os.path.join(work, self.name + ".raw")


def runs():
    with_music = (PLAY_START_SECONDS, PLAY_START_SECONDS + SECONDS / PLAY_RUNS)
    length = PLAY_START_SECONDS + TAP_SECONDS + END_SECONDS
    plays = [Run("play%d" % k, "game", play_script(), length, with_music, seed=k) for k in range(1, PLAY_RUNS + 1)]
    menus = [Run(scene, scene, "wait %d" % SECONDS, SECONDS, (1, SECONDS)) for scene in MENUS]
    return plays, menus


class Levels:
    """Clipped samples and peak of whole recordings, loudness of a part of each."""

    def __init__(self):
        self.samples = self.clipped = self.peak = 0
        self.sum_of_squares = self.measured = 0
        self.seconds = 0.0
        self.odd = []  # runs whose recordings are not as long as they are

    def add(self, run, work):
        samples = array.array("h")
        if os.path.exists(run.recording(work)):  # none when the device could not be opened
            with open(run.recording(work), "rb") as f:
                samples.frombytes(f.read())
        if sys.byteorder != "little":
            samples.byteswap()
        seconds = len(samples) / (RATE * CHANNELS)
        # Both run in real time, but each on its own clock: only a gross difference means that the
        # device played nothing, or something else than this script reads.
        if not 0.5 * run.seconds < seconds < 1.5 * run.seconds:
            self.odd.append("%s: %.1f s recorded in a run of %.1f s" % (run.name, seconds, run.seconds))
        self.seconds += seconds
        self.samples += len(samples)
        # The mixer saturates a sum that leaves the 16-bit range at its two ends.
        self.clipped += samples.count(FULL_SCALE - 1) + samples.count(-FULL_SCALE)
        if samples:
            self.peak = max(self.peak, max(samples), -min(samples))
        first, last = (int(t * RATE) * CHANNELS for t in run.window)
        part = samples[first:last]
        self.sum_of_squares += sum(x * x for x in part)
        self.measured += len(part)

    def peak_dbfs(self):
        return dbfs(self.peak)

    def rms_dbfs(self):
        return dbfs(math.sqrt(self.sum_of_squares / self.measured)) if self.measured else -math.inf


def dbfs(level):
    return 20 * math.log10(level / FULL_SCALE) if level > 0 else -math.inf


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--marovane", required=True)
    parser.add_argument("--resources", required=True)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--keep")
    args = parser.parse_args()

    plays, menus = runs()
    with tempfile.TemporaryDirectory() as scratch:
        work = args.keep or scratch
        os.makedirs(work, exist_ok=True)
        for run in plays + menus:
            run.start(args.marovane, args.resources, work)
        failed = [run for run in plays + menus if run.process.wait() != 0]
        for run in failed:
            with open(os.path.join(work, run.name + ".log")) as f:
                print("%s: the program failed:\n%s" % (run.name, f.read()[-2000:]))
        if failed:
            return 1
        table = {"play": Levels()}
        for run in plays:
            table["play"].add(run, work)
        for run in menus:
            table[run.name] = Levels()
            table[run.name].add(run, work)

    problems = []
    play = table["play"].rms_dbfs()
    print("%-8s %9s %16s %10s %9s" % ("", "recorded", "clipped samples", "peak dBFS", "RMS dBFS"))
    for name, m in table.items():
        print("%-8s %8.1fs %7d (%5.2f%%) %10.2f %9.2f" % (
            name, m.seconds, m.clipped, 100.0 * m.clipped / max(1, m.samples), m.peak_dbfs(), m.rms_dbfs()))
        problems += m.odd
        if m.clipped:
            problems.append("%s: %d clipped samples" % (name, m.clipped))
        if name != "play" and abs(m.rms_dbfs() - play) > MAX_GAP_DB:
            problems.append("%s: %+.1f dB from play" % (name, m.rms_dbfs() - play))
    print("(samples of both channels; the loudness of play over its 30 s of taps with the music on,")
    print(" of a menu from its second second on)")
    for p in problems:
        print("problem: " + p)
    return 1 if args.check and problems else 0


if __name__ == "__main__":
    sys.exit(main())
