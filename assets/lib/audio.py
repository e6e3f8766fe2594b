"""A small synthesiser in plain Python: the sound effects here, the music in music.py.

Voices are wavetables with envelopes added into one mono float buffer. A looping piece is
rendered into a circular buffer exactly one loop long, so the tails of its last notes ring on
into its first bar and the loop has no seam to click at.
"""
import array
import collections
import math
import random
import wave

RATE = 32000
TABLE = 4096


def table(harmonics):
    """One cycle of a waveform from its harmonic amplitudes, peak 1."""
    t = [0.0] * TABLE
    for k, a in enumerate(harmonics, 1):
        if a:
            for i in range(TABLE):
                t[i] += a * math.sin(2 * math.pi * k * i / TABLE)
    peak = max(abs(x) for x in t) or 1.0
    return array.array("f", (x / peak for x in t))


SINE = table([1])
TIMBRES = {
    "clarinet": table([1, 0.02, 0.55, 0.02, 0.32, 0.01, 0.16, 0, 0.08, 0, 0.04]),
    "tuba": table([1, 0.7, 0.45, 0.3, 0.18, 0.1, 0.05]),
    "accordion": table([1, 0.75, 0.6, 0.45, 0.3, 0.22, 0.14, 0.1, 0.06]),
    "pluck": table([1, 0.6, 0.35, 0.2, 0.12, 0.07, 0.04]),
    "string": table([1 / k for k in range(1, 14)]),
    "flute": table([1, 0.12, 0.05, 0.02]),
    "brass": table([1, 0.9, 0.75, 0.6, 0.45, 0.34, 0.24, 0.16, 0.1, 0.06]),
    "buzz": table([1, 0.85, 0.75, 0.65, 0.55, 0.45, 0.38, 0.3, 0.24, 0.18, 0.14, 0.1]),
}


def midi_hz(n):
    return 440.0 * 2 ** ((n - 69) / 12)


NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_number(name):
    """'C#5' -> 73, 'Bb3' -> 58."""
    base = NOTE[name[0]]
    i = 1
    while i < len(name) and name[i] in "#b":
        base += 1 if name[i] == "#" else -1
        i += 1
    return base + 12 * (int(name[i:]) + 1)


class Buffer:
    def __init__(self, seconds, loop=False):
        self.n = int(round(seconds * RATE))
        self.data = array.array("f", bytes(4 * self.n))
        self.loop = loop

    def add(self, start, samples):
        """Adds samples from sample index start (wrapping around when looping)."""
        d, n = self.data, self.n
        s = int(start)
        if self.loop:
            for i, v in enumerate(samples):
                d[(s + i) % n] += v
        else:
            for i, v in enumerate(samples):
                j = s + i
                if 0 <= j < n:
                    d[j] += v

    @classmethod
    def read(cls, path):
        """A mono 16-bit file at RATE, as write makes and sox passes on."""
        with wave.open(path, "rb") as w:
            assert (w.getnchannels(), w.getsampwidth(), w.getframerate()) == (1, 2, RATE), path
            pcm = array.array("h", w.readframes(w.getnframes()))
        buf = cls(len(pcm) / RATE)
        buf.data = array.array("f", (x / 32767 for x in pcm))
        return buf

    def peak(self):
        return max(abs(x) for x in self.data)

    def rms(self):
        return math.sqrt(sum(x * x for x in self.data) / self.n)

    def scale(self, gain):
        for i in range(self.n):
            self.data[i] *= gain

    def normalise(self, peak):
        self.scale(peak / (self.peak() or 1.0))

    def write(self, path):
        pcm = array.array("h", (int(max(-1.0, min(1.0, x)) * 32767) for x in self.data))
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())


def tone(freq, seconds, timbre="clarinet", gain=0.3, attack=0.01, decay=0.1, sustain=0.8, release=0.1,
         vibrato=0.0, vib_rate=5.0, glide=None, tremolo=0.0, trem_rate=6.0):
    """One note as a list of samples: ADSR envelope over a wavetable; glide(t) -> frequency factor."""
    tab = TIMBRES.get(timbre, SINE) if isinstance(timbre, str) else timbre
    n_hold = int(seconds * RATE)
    n_rel = int(release * RATE)
    n = n_hold + n_rel
    out = [0.0] * n
    phase = 0.0
    a_n = max(1, int(attack * RATE))
    d_n = max(1, int(decay * RATE))
    level = 0.0
    rel_from = None
    step_base = freq * TABLE / RATE
    two_pi = 2 * math.pi
    for i in range(n):
        if i < a_n:
            level = i / a_n
        elif i < a_n + d_n:
            level = 1.0 - (1.0 - sustain) * (i - a_n) / d_n
        else:
            level = sustain
        if i >= n_hold:
            if rel_from is None:
                rel_from = min(level, sustain) if n_hold > a_n else level
            level = rel_from * (1.0 - (i - n_hold) / max(1, n_rel))
        step = step_base
        t = i / RATE
        if vibrato:
            step *= 1.0 + vibrato * math.sin(two_pi * vib_rate * t) * min(1.0, t * 3)
        if glide:
            step *= glide(t)
        phase += step
        if phase >= TABLE:
            phase -= TABLE * int(phase / TABLE)
        v = tab[int(phase)]
        if tremolo:
            v *= 1.0 - tremolo * (0.5 + 0.5 * math.sin(two_pi * trem_rate * t))
        out[i] = v * level * gain
    return out


def pluck(freq, seconds, gain=0.3, brightness=0.5, timbre="pluck", decay_s=0.6):
    """A plucked or struck note: fast attack, exponential decay, brighter at the start."""
    tab = TIMBRES[timbre]
    n = int((seconds + decay_s * 0.5) * RATE)
    out = [0.0] * n
    phase = 0.0
    phase2 = 0.0
    step = freq * TABLE / RATE
    k = math.exp(-1.0 / (decay_s * RATE))
    k2 = math.exp(-1.0 / (decay_s * 0.25 * RATE))
    env, env2 = 1.0, brightness
    rel_start = int(seconds * RATE)
    for i in range(n):
        phase = (phase + step) % TABLE
        phase2 = (phase2 + step * 2) % TABLE
        v = tab[int(phase)] * env + SINE[int(phase2)] * env2
        env *= k
        env2 *= k2
        if i > rel_start:
            env *= 0.9995
        a = min(1.0, i / 40.0)
        out[i] = v * gain * a
    fade = min(n, 400)
    for i in range(fade):
        out[n - fade + i] *= 1 - i / fade
    return out


def bell(freq, seconds, gain=0.25, decay_s=1.2):
    """Music-box bell: a few inharmonic partials with their own decays."""
    partials = ((1.0, 1.0, 1.0), (2.0, 0.45, 0.6), (3.01, 0.2, 0.35), (5.4, 0.12, 0.2))
    n = int((seconds + decay_s) * RATE)
    out = [0.0] * n
    for ratio, amp, dk in partials:
        step = freq * ratio * TABLE / RATE
        if freq * ratio > RATE / 2.2:
            continue
        k = math.exp(-1.0 / (decay_s * dk * RATE))
        env = amp
        phase = 0.0
        for i in range(n):
            phase = (phase + step) % TABLE
            out[i] += SINE[int(phase)] * env * gain
            env *= k
    for i in range(min(60, n)):
        out[i] *= i / 60
    fade = min(n, 600)
    for i in range(fade):
        out[n - fade + i] *= 1 - i / fade
    return out


def noise_burst(seconds, gain=0.3, lowpass=0.2, decay_s=0.1, seed=1, attack=0.002):
    r = random.Random(seed)
    n = int(seconds * RATE)
    out = [0.0] * n
    y = 0.0
    k = math.exp(-1.0 / (decay_s * RATE))
    env = 1.0
    a_n = max(1, int(attack * RATE))
    for i in range(n):
        y += lowpass * (r.uniform(-1, 1) - y)
        out[i] = y * env * gain * min(1.0, i / a_n)
        env *= k
    return out


def kick(gain=0.6):
    n = int(0.25 * RATE)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = 50 + 110 * math.exp(-t * 30)
        phase += f * TABLE / RATE
        out[i] = SINE[int(phase) % TABLE] * math.exp(-t * 12) * gain
    return out


def snare(gain=0.3, seed=2):
    body = tone(190, 0.05, "flute", gain=gain * 0.6, attack=0.001, decay=0.05, sustain=0.0, release=0.02)
    nz = noise_burst(0.18, gain=gain, lowpass=0.5, decay_s=0.05, seed=seed)
    return [a + b for a, b in zip(nz, body + [0.0] * len(nz))]


def hat(gain=0.12, seed=3):
    r = random.Random(seed)
    n = int(0.05 * RATE)
    prev = 0.0
    out = [0.0] * n
    for i in range(n):
        x = r.uniform(-1, 1)
        out[i] = (x - prev) * 0.5 * gain * math.exp(-i / (0.012 * RATE))
        prev = x
    return out


def lowpass(samples, a):
    y = 0.0
    out = [0.0] * len(samples)
    for i, x in enumerate(samples):
        y += a * (x - y)
        out[i] = y
    return out


# ---- sound effects -------------------------------------------------------------------------

def sfx_button():
    """A short rising pip with a tick: held a little, so that it carries over the music's
    loudness without a peak near full scale."""
    b = Buffer(0.18)
    b.add(0, tone(1046.5, 0.08, "flute", gain=0.5, attack=0.002, decay=0.04, sustain=0.8, release=0.03,
                  glide=lambda t: 1.0 + 0.5 * min(1.0, t / 0.03)))
    b.add(int(0.004 * RATE), noise_burst(0.02, gain=0.08, lowpass=0.6, decay_s=0.006, seed=9))
    return b


def sfx_fall():
    """A cartoon whistle falling a long way down."""
    b = Buffer(1.25)
    b.add(0, tone(1500, 1.1, "flute", gain=0.35, attack=0.05, decay=0.2, sustain=0.9, release=0.1, vibrato=0.012,
                  vib_rate=7, glide=lambda t: 2 ** (-2.2 * t)))
    return b


def sfx_fire():
    """Whoomp of the flame catching him, then crackle."""
    b = Buffer(1.0)
    b.add(0, lowpass(noise_burst(0.9, gain=0.9, lowpass=0.25, decay_s=0.25, seed=4, attack=0.03), 0.5))
    b.add(0, tone(90, 0.25, "tuba", gain=0.4, attack=0.01, decay=0.2, sustain=0.2, release=0.2, glide=lambda t: 1 - 0.5 * t))
    r = random.Random(5)
    for _ in range(14):
        b.add(int(r.uniform(0.1, 0.85) * RATE), noise_burst(0.012, gain=r.uniform(0.3, 0.6), lowpass=0.9, decay_s=0.003, seed=r.randint(0, 99)))
    return b


def sfx_gameover():
    """The sad trombone: three steps down and a long wobbling last note."""
    b = Buffer(2.6)
    notes = [("Bb3", 0.0, 0.38), ("A3", 0.42, 0.38), ("Ab3", 0.84, 0.38), ("G3", 1.26, 1.1)]
    for name, start, dur in notes:
        last = name == "G3"
        b.add(int(start * RATE), tone(midi_hz(note_number(name)), dur, "brass", gain=0.35, attack=0.04, decay=0.1, sustain=0.8,
                                      release=0.18, vibrato=0.03 if last else 0.0, vib_rate=6,
                                      glide=(lambda t: 1 - 0.03 * t) if last else (lambda t: 1 - 0.02 * t)))
        b.add(int(start * RATE), tone(midi_hz(note_number(name)) / 2, dur, "tuba", gain=0.2, attack=0.04, decay=0.1, sustain=0.8,
                                      release=0.18))
    return b


def sfx_gameclear():
    """A bright fanfare for the arrival, ringing out on a major chord."""
    b = Buffer(3.0)
    for i, name in enumerate(("C5", "E5", "G5", "C6")):
        b.add(int(i * 0.12 * RATE), bell(midi_hz(note_number(name)), 0.2, gain=0.3, decay_s=1.4))
        b.add(int(i * 0.12 * RATE), tone(midi_hz(note_number(name)), 0.11, "brass", gain=0.16, attack=0.01, decay=0.05, sustain=0.7, release=0.05))
    for name in ("C4", "E4", "G4", "C5", "E5"):
        b.add(int(0.5 * RATE), tone(midi_hz(note_number(name)), 1.4, "brass", gain=0.12, attack=0.03, decay=0.3, sustain=0.7, release=0.8,
                                    vibrato=0.004))
    b.add(int(0.5 * RATE), bell(midi_hz(note_number("G6")), 0.3, gain=0.2, decay_s=1.8))
    return b


FARTS = [
    # (base Hz, seconds, pitch curve, flutter Hz, flutter depth, noise)
    (110, 0.32, lambda t: 1.0 - 0.3 * t, 28, 0.6, 0.25),           # short honest pu
    (85, 0.85, lambda t: 1.0 + 0.25 * math.sin(7 * t) - 0.3 * t, 22, 0.5, 0.2),  # the long wandering one
    (190, 0.45, lambda t: 1.0 + 1.2 * t, 35, 0.5, 0.15),           # squeaky, rising
    (120, 0.5, None, 30, 0.7, 0.3),                                 # pu-pu, in two bursts
    (62, 0.7, lambda t: 1.0 - 0.15 * t, 18, 0.4, 0.45),            # low rumble
]


def sfx_fart(k):
    base, seconds, curve, flutter, depth, noise = FARTS[k]
    b = Buffer(seconds + 0.2)
    r = random.Random(100 + k)
    n = int(seconds * RATE)
    out = [0.0] * n
    phase = 0.0
    tab = TIMBRES["buzz"]
    fl_phase = 0.0
    nz = 0.0
    for i in range(n):
        t = i / RATE
        f = base * (curve(t) if curve else 1.0) * (1 + 0.04 * r.uniform(-1, 1))
        phase = (phase + f * TABLE / RATE) % TABLE
        fl_phase += flutter * (1 + 0.3 * r.uniform(-1, 1)) / RATE
        flut = 1.0 - depth * (0.5 + 0.5 * math.sin(2 * math.pi * fl_phase))
        env = min(1.0, t / 0.015) * min(1.0, (seconds - t) / 0.08)
        if k == 3:
            env *= 1.0 if (t < seconds * 0.38 or t > seconds * 0.52) else 0.0
            env *= min(1.0, abs(t - seconds * 0.45) / 0.02 + 0.0) if abs(t - seconds * 0.45) < 0.1 else 1.0
        # breathy, low noise rather than hiss
        nz += 0.08 * (r.uniform(-1, 1) - nz)
        v = tab[int(phase)] * (1 - noise) + nz * 3.0 * noise
        out[i] = v * flut * env * 0.6
    b.add(0, lowpass(lowpass(out, 0.22), 0.3))
    return b


# ---- mastering -----------------------------------------------------------------------------
# The mixer adds up everything that sounds at once, at the gains the game asks for (1.0 for every
# effect and for the music), so the levels the sounds are made at are the whole balance. The
# engine's mixer keeps headroom and ends in a soft limiter (threshold -3 dBFS, ceiling -1 dBFS),
# which bends the peaks of dense moments under full scale; the levels here decide the rest:
# - every piece of music has one loudness, the game's as the menus', and peaks under the limiter's
#   threshold, so that music alone passes it untouched;
# - play is as loud as the menus at two, five and ten taps a second: the farts, stacked five or
#   six deep at ten taps a second, add under 2 dB to the game music;
# - the button stands 3 dB or more over the loudness of the music of its screen, and the ends of
#   a run clear of the farts still ringing;
# tools/sound_levels.py measures all of it through the mixer, and a desktop test runs it.
# Effects are set by their peak and music by its loudness (the RMS of the whole loop), in dBFS.

def amplitude(dbfs):
    """Full scale is 1.0."""
    return 10 ** (dbfs / 20)


EFFECT_PEAK_DBFS = {
    "fart": -15.0,  # at ten taps a second five or six of them sound at once
    "button": -4.0,  # short, so loud for its peak; twice at once (the pause window) the limiter takes
    "fall": -14.0,  # a steady whistle, loud for its peak
    "fire": -10.0,  # with the fall, over the farts still ringing when a flame ends the run
    "gameover": -5.0,  # the music has stopped: these stand with play's loudness, not over it
    "gameclear": -5.0,
}
MUSIC_RMS_DBFS = {"game": -17.0, "title": -17.0, "result": -17.0, "op": -17.0, "end": -17.0}
# Under the engine limiter's threshold with room for the encoder's overshoot. A piece whose
# loudness puts peaks above it has them taken down by a limiter here, as mastering does, and is
# brought back to its loudness.
MUSIC_PEAK_CEILING_DBFS = -3.6


def limit_loop(buf, ceiling, look_ahead_s=0.004, release_s=0.08):
    """Takes a looping buffer's peaks down to ceiling (full scale 1.0): a gain that falls over the
    look-ahead before each peak and recovers along an exponential. The loop is gone through with
    half a second of its end before its start, so the gain at the seam is the gain in the loop."""
    d, n = buf.data, buf.n
    window = max(1, int(look_ahead_s * RATE))
    pre = min(n, RATE // 2)
    rise = 1.0 - math.exp(-1.0 / (release_s * RATE))
    queue = collections.deque()  # (position, required gain), gains increasing
    box = collections.deque([1.0] * window)
    total = float(window)
    released = 1.0
    gains = array.array("f", bytes(4 * n))
    for t in range(-pre, n + window - 1):
        x = abs(d[t % n])
        need = ceiling / x if x > ceiling else 1.0
        while queue and queue[-1][1] >= need:
            queue.pop()
        queue.append((t, need))
        while queue[0][0] <= t - window:
            queue.popleft()
        low = queue[0][1]
        released = low if low <= released else released + (low - released) * rise
        total += released - box.popleft()
        box.append(released)
        out = t - (window - 1)
        if 0 <= out < n:
            gains[out] = total / window
    for i in range(n):
        d[i] *= gains[i]


def level_loop(path, name):
    """Brings a rendered piece to its loudness, its peaks under the ceiling."""
    buf = Buffer.read(path)
    target, ceiling = amplitude(MUSIC_RMS_DBFS[name]), amplitude(MUSIC_PEAK_CEILING_DBFS)
    for _ in range(4):
        buf.scale(target / buf.rms())
        if buf.peak() <= ceiling:
            break
        # A little under the ceiling, so that bringing the loudness back leaves the peaks under it.
        limit_loop(buf, ceiling * 0.97)
    peak = 20 * math.log10(buf.peak())
    if peak > MUSIC_PEAK_CEILING_DBFS:
        raise ValueError("%s: at %.1f dBFS RMS its peaks reach %.1f dBFS, above the ceiling of %.1f"
                         % (name, MUSIC_RMS_DBFS[name], peak, MUSIC_PEAK_CEILING_DBFS))
    buf.write(path)


# ---- entry ---------------------------------------------------------------------------------

def render(rel, wav_path):
    name = rel.rsplit("/", 1)[1].rsplit(".", 1)[0]
    if name.startswith("he") and name[2:].isdigit():
        buf, peak = sfx_fart(int(name[2:])), EFFECT_PEAK_DBFS["fart"]
    elif name in ("button", "fall", "fire", "gameover", "gameclear"):
        buf, peak = globals()["sfx_" + name](), EFFECT_PEAK_DBFS[name]
    else:
        import music
        buf = music.render(name)
        buf.normalise(0.7)
        buf.write(wav_path + ".dry.wav")
        add_room(wav_path + ".dry.wav", wav_path, buf.n)
        level_loop(wav_path, name)
        return
    buf.normalise(amplitude(peak))
    buf.write(wav_path)


def add_room(dry, wet, loop_samples):
    """Gives a loop the air of a small hall with sox's reverb. The loop is played three times
    through it and the middle copy kept, so the reverb's tail from the end of the loop is
    already sounding at its start and the loop still joins without a seam."""
    import subprocess
    triple = dry + ".x3.wav"
    subprocess.run(["sox", dry, dry, dry, triple], check=True)
    subprocess.run(["sox", triple, wet, "reverb", "38", "55", "75", "100", "0", "-3",
                    "trim", "%ds" % loop_samples, "%ds" % loop_samples, "norm", "-1.5"], check=True)
