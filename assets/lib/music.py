"""The five pieces of music, written as melody and chords and arranged by small rules.

Each piece loops: it is rendered into a buffer exactly its bars long (audio.Buffer with loop),
so the last bar runs into the first without a seam.
"""
import math

from audio import Buffer, RATE, bell, hat, kick, midi_hz, note_number, pluck, snare, tone

CHORDS = {
    "C": ("C", [0, 4, 7]), "Cm": ("C", [0, 3, 7]), "D": ("D", [0, 4, 7]), "Dm": ("D", [0, 3, 7]),
    "E": ("E", [0, 4, 7]), "E7": ("E", [0, 4, 7, 10]), "Em": ("E", [0, 3, 7]), "F": ("F", [0, 4, 7]),
    "Fm": ("F", [0, 3, 7]), "G": ("G", [0, 4, 7]), "G7": ("G", [0, 4, 7, 10]), "Gm": ("G", [0, 3, 7]),
    "A": ("A", [0, 4, 7]), "A7": ("A", [0, 4, 7, 10]), "Am": ("A", [0, 3, 7]), "Ab": ("Ab", [0, 4, 7]),
    "Bb": ("Bb", [0, 4, 7]), "Bdim": ("B", [0, 3, 6]), "Dm7b5": ("D", [0, 3, 6, 10]), "G/B": ("G", [0, 4, 7]),
}


def chord_notes(name, octave):
    root, iv = CHORDS[name]
    r = note_number(root + str(octave))
    return [r + i for i in iv]


def parse(melody):
    """'A4:1.5 B4:0.5 R:1 | ...' -> [(midi or None, beats)] (bar lines are only for reading)."""
    out = []
    for tok in melody.split():
        if tok == "|":
            continue
        name, beats = tok.split(":")
        out.append((None if name == "R" else note_number(name), float(beats)))
    return out


def bars_of(chords):
    """'Am Am | Dm . ' style: one entry per bar, 'X Y' splits the bar in halves."""
    return [b.split() for b in chords.split("|")]


class Piece:
    def __init__(self, bpm, beats_per_bar, bars):
        self.spb = 60.0 / bpm
        self.bpb = beats_per_bar
        self.bars = bars
        self.buf = Buffer(bars * beats_per_bar * self.spb, loop=True)

    def at(self, beat):
        return int(round(beat * self.spb * RATE))

    def melody(self, text, voice, start_beat=0.0, octave_shift=0, gain=0.3, legato=0.92, **kw):
        beat = start_beat
        for n, beats in parse(text):
            if n is not None:
                f = midi_hz(n + 12 * octave_shift)
                dur = beats * self.spb * legato
                if voice == "bell":
                    s = bell(f, dur, gain=gain, decay_s=kw.get("decay_s", 1.0))
                elif voice == "pluck":
                    s = pluck(f, dur, gain=gain, decay_s=kw.get("decay_s", 0.8))
                else:
                    s = tone(f, dur, voice, gain=gain, attack=kw.get("attack", 0.03), decay=kw.get("decay", 0.15),
                             sustain=kw.get("sustain", 0.8), release=kw.get("release", 0.12),
                             vibrato=kw.get("vibrato", 0.006), vib_rate=kw.get("vib_rate", 5.0))
                self.buf.add(self.at(beat), s)
            beat += beats
        return beat

    def chords(self, progression):
        """[(bar index, beat in bar, length in beats, chord)] from a bar list."""
        out = []
        for i, bar in enumerate(bars_of(progression)):
            part = self.bpb / len(bar)
            for j, c in enumerate(bar):
                out.append((i, j * part, part, c))
        return out


def title():
    """A melancholy waltz in A minor: clarinet over an oom-pah-pah of tuba and plucked chords."""
    p = Piece(100, 3, 16)
    p.melody("A4:1.5 B4:0.5 C5:1 | E5:2 D5:1 | C5:1.5 D5:0.5 C5:1 | A4:3 | B4:1.5 C5:0.5 D5:1 | G5:2 F5:1 | "
             "E5:1 D5:1 C5:1 | B4:2 G#4:1 | A4:1.5 B4:0.5 C5:1 | E5:2 A5:1 | F5:1.5 E5:0.5 D5:1 | A5:2 F5:1 | "
             "E5:1 D5:1 C5:1 | B4:1 D5:1 G#4:1 | A4:3 | E4:1 G#4:1 B4:1", "clarinet", gain=0.32, vibrato=0.008)
    for bar, beat, length, c in p.chords("Am|Am|Dm|Dm|G|G|C|E7|Am|Am|Dm|Dm|F|E7|Am|E7"):
        b0 = bar * 3 + beat
        root = chord_notes(c, 2)[0]
        p.buf.add(p.at(b0), tone(midi_hz(root), p.spb * 0.8, "tuba", gain=0.3, attack=0.02, decay=0.2, sustain=0.5, release=0.1))
        for k in (1, 2):
            for n in chord_notes(c, 4)[:3]:
                p.buf.add(p.at(b0 + k), pluck(midi_hz(n), p.spb * 0.4, gain=0.07, decay_s=0.35))
    return p.buf


def game():
    """A brisk, slightly desperate comic march in D minor: accordion, tuba, snare on the off-beat."""
    p = Piece(144, 4, 24)
    a = ("D5:0.5 R:0.5 A4:0.5 R:0.5 D5:0.5 E5:0.5 F5:1 | E5:0.5 D5:0.5 C#5:0.5 D5:0.5 A4:2 | "
         "Bb4:0.5 R:0.5 G4:0.5 R:0.5 Bb4:0.5 C5:0.5 D5:1 | C#5:0.5 D5:0.5 E5:0.5 C#5:0.5 A4:2 | "
         "D5:0.5 R:0.5 A4:0.5 R:0.5 D5:0.5 E5:0.5 F5:1 | G5:0.5 F5:0.5 E5:0.5 F5:0.5 D5:2 | "
         "Bb5:1 G5:1 A5:0.5 G5:0.5 E5:1 | D5:1 A4:1 D5:2 | ")
    b = ("A5:1.5 G5:0.5 F5:1 C5:1 | E5:1.5 F5:0.5 G5:2 | F5:1 E5:0.5 D5:0.5 A4:1 D5:1 | C#5:1 E5:1 A5:2 | "
         "D6:1.5 C6:0.5 Bb5:1 F5:1 | A5:1 G5:0.5 F5:0.5 C5:2 | Bb5:1 A5:0.5 G5:0.5 D5:1 G5:1 | E5:1 G5:1 C#5:1 A4:1 | ")
    p.melody(a + b + a, "accordion", gain=0.26, legato=0.8, attack=0.01, vibrato=0.0)
    # the second time through the A part a flute doubles it an octave up
    p.melody(a, "flute", start_beat=16 * 4, octave_shift=1, gain=0.1, legato=0.7, attack=0.01)
    prog = "Dm|Dm|Gm|A7|Dm|Dm|Gm A7|Dm|F|C|Dm|A|Bb|F|Gm|A7|Dm|Dm|Gm|A7|Dm|Dm|Gm A7|Dm"
    for bar, beat, length, c in p.chords(prog):
        b0 = bar * 4 + beat
        notes = chord_notes(c, 2)
        for k in range(int(length)):
            if k % 2 == 0:
                # oom: the root, then the fifth below it
                bass = notes[0] if k == 0 else notes[2] - 12
                p.buf.add(p.at(b0 + k), tone(midi_hz(bass), p.spb * 0.55, "tuba", gain=0.3,
                                             attack=0.01, decay=0.15, sustain=0.5, release=0.06))
            else:
                for n in chord_notes(c, 4)[:3]:
                    p.buf.add(p.at(b0 + k), tone(midi_hz(n), p.spb * 0.3, "accordion", gain=0.05, attack=0.005, decay=0.1,
                                                 sustain=0.4, release=0.05))
    for beat in range(24 * 4):
        if beat % 2 == 0:
            p.buf.add(p.at(beat), kick(0.35))
        else:
            p.buf.add(p.at(beat), snare(0.16, seed=beat))
        p.buf.add(p.at(beat + 0.5), hat(0.06, seed=beat))
    return p.buf


def result():
    """Slow and sorry for itself, with a wink: a muted brass line over music-box chords."""
    p = Piece(72, 4, 8)
    p.melody("G4:1 Eb5:1.5 D5:0.5 C5:1 | C5:1 Ab4:2 R:1 | F4:1 Ab4:1 C5:1.5 Bb4:0.5 | B4:3 R:1 | "
             "G4:1 Eb5:1.5 D5:0.5 C5:1 | Eb5:1 F5:1 Eb5:1 C5:1 | Ab4:1 C5:1 B4:1 D5:1 | C5:3 R:1",
             "brass", gain=0.2, attack=0.05, release=0.2, vibrato=0.012, vib_rate=5.5)
    for bar, beat, length, c in p.chords("Cm|Ab|Fm|G|Cm|Ab|Fm G|Cm"):
        b0 = bar * 4 + beat
        notes = chord_notes(c, 4)
        p.buf.add(p.at(b0), tone(midi_hz(chord_notes(c, 2)[0]), p.spb * length * 0.9, "tuba", gain=0.18, attack=0.05,
                                 decay=0.4, sustain=0.5, release=0.3))
        for k in range(int(length * 2)):
            n = notes[[0, 1, 2, 1][k % 4]] + 12
            p.buf.add(p.at(b0 + k * 0.5), bell(midi_hz(n), 0.2, gain=0.07, decay_s=0.9))
    return p.buf


def op():
    """The opening: a sentimental ballad in F, piano arpeggios under a bell melody, strings behind."""
    p = Piece(76, 4, 16)
    p.melody("C5:1 F5:1 G5:1 A5:1 | G5:1.5 F5:0.5 E5:2 | D5:1 F5:1 Bb5:1 A5:1 | G5:3 R:1 | A5:1 D6:1 C6:1 A5:1 | "
             "C6:1.5 Bb5:0.5 A5:1 E5:1 | F5:1 G5:1 A5:1 Bb5:1 | A5:1 G5:3 | F5:1.5 G5:0.5 A5:1 F5:1 | E5:1.5 F5:0.5 G5:2 | "
             "E5:1 A5:1 G5:1 E5:1 | F5:2 D5:2 | Bb4:1 D5:1 G5:1.5 F5:0.5 | E5:1 G5:1 C6:2 | A5:1.5 G5:0.5 F5:1 C5:1 | "
             "E5:1 D5:1 C5:2", "bell", gain=0.22, decay_s=1.6)
    p.melody("C5:1 F5:1 G5:1 A5:1 | G5:1.5 F5:0.5 E5:2 | D5:1 F5:1 Bb5:1 A5:1 | G5:3 R:1 | A5:1 D6:1 C6:1 A5:1 | "
             "C6:1.5 Bb5:0.5 A5:1 E5:1 | F5:1 G5:1 A5:1 Bb5:1 | A5:1 G5:3 | F5:1.5 G5:0.5 A5:1 F5:1 | E5:1.5 F5:0.5 G5:2 | "
             "E5:1 A5:1 G5:1 E5:1 | F5:2 D5:2 | Bb4:1 D5:1 G5:1.5 F5:0.5 | E5:1 G5:1 C6:2 | A5:1.5 G5:0.5 F5:1 C5:1 | "
             "E5:1 D5:1 C5:2", "flute", octave_shift=-1, gain=0.08, attack=0.08, vibrato=0.004)
    for bar, beat, length, c in p.chords("F|Am|Bb|C|Dm|Am|Bb|C|Bb|C|Am|Dm|Gm|C|F|C"):
        b0 = bar * 4 + beat
        low = chord_notes(c, 3)
        pattern = [low[0] - 12, low[2] - 12, low[0], low[1], low[2], low[1], low[0], low[2] - 12]
        for k, n in enumerate(pattern):
            p.buf.add(p.at(b0 + k * 0.5), pluck(midi_hz(n), p.spb * 0.9, gain=0.1, decay_s=1.2))
        for n in chord_notes(c, 4)[:3]:
            p.buf.add(p.at(b0), tone(midi_hz(n), p.spb * 3.8, "string", gain=0.035, attack=0.6, decay=0.5, sustain=0.8,
                                     release=0.6, vibrato=0.003))
    return p.buf


def end():
    """The ending: warm and hopeful in C, music box and strings, the beat of a slow heart."""
    p = Piece(80, 4, 20)
    mel = ("E5:1 G5:1 C6:1.5 B5:0.5 | B5:1 A5:1 G5:2 | A5:1 C6:1 E6:1.5 D6:0.5 | C6:2 A5:2 | G5:1 E5:1 G5:1 C6:1 | "
           "B5:1.5 A5:0.5 G5:2 | A5:1 G5:1 F5:1 A5:1 | G5:4 | E5:1 A5:1 B5:1 C6:1 | B5:2 G5:2 | A5:1 C6:1 F6:1.5 E6:0.5 | "
           "E6:2 C6:2 | D6:1 C6:1 A5:1 F5:1 | G5:1 B5:1 D6:2 | C6:1.5 B5:0.5 C6:1 G5:1 | A5:1 C6:1 E6:2 | F6:1 E6:1 D6:1 C6:1 | "
           "D6:1 C6:1 B5:1 D6:1 | C6:3 G5:1 | B5:2 D5:1 G5:1")
    p.melody(mel, "bell", gain=0.2, decay_s=1.4)
    p.melody(mel, "clarinet", octave_shift=-1, gain=0.07, attack=0.1, vibrato=0.006)
    prog = "C|G/B|Am|F|C|G|F|G|Am|Em|F|C|Dm|G|C|Am|F|G|C|G"
    for bar, beat, length, c in p.chords(prog):
        b0 = bar * 4 + beat
        bass = note_number("B2") if c == "G/B" else chord_notes(c, 2)[0]
        p.buf.add(p.at(b0), pluck(midi_hz(bass), p.spb * 1.8, gain=0.2, decay_s=1.5))
        p.buf.add(p.at(b0 + 2), pluck(midi_hz(bass + 7), p.spb * 1.8, gain=0.14, decay_s=1.2))
        low = chord_notes(c, 4)
        for k, n in enumerate([low[0], low[1], low[2], low[1]] * 2):
            p.buf.add(p.at(b0 + k * 0.5), pluck(midi_hz(n), p.spb * 0.5, gain=0.05, decay_s=0.7))
        for n in chord_notes(c, 3):
            p.buf.add(p.at(b0), tone(midi_hz(n), p.spb * 3.9, "string", gain=0.04, attack=0.8, decay=0.5, sustain=0.85,
                                     release=0.8, vibrato=0.003))
    for bar in range(20):
        p.buf.add(p.at(bar * 4), kick(0.12))
        p.buf.add(p.at(bar * 4 + 0.75), kick(0.07))
    return p.buf


def render(name):
    return globals()[name]()
