"""Tiny synthesiser for the game's sounds and music: band-limited oscillators,
envelopes, drums, a note sequencer that wraps around the end of a loop, and
WAV / Ogg Vorbis output.

A music track is rendered into a buffer whose length is a whole number of
bars; a note that rings past the end continues at the start, so the track
loops without a seam."""

import math
import os
import shutil
import struct
import subprocess
import wave

RATE = 22050
TWO_PI = 2.0 * math.pi


def midi_hz(n):
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """'C4' -> 60, 'F#3' -> 54, 'Bb2' -> 46."""
    n = NOTE_NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return n + 12 * (int(rest) + 1)


def melody(text):
    """'E5:0.5 G5:0.5 r:1 C6:2' -> [(beat, length, midi)], rests skipped."""
    out, beat = [], 0.0
    for tok in text.split():
        name, length = tok.split(":")
        length = float(length)
        if name != "r":
            out.append((beat, length, note(name)))
        beat += length
    return out


class Noise:
    """Deterministic white noise (32-bit linear congruential generator)."""

    def __init__(self, seed=1):
        self.state = seed & 0xFFFFFFFF

    def __call__(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def _blep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(wave_kind, phase, dt, duty=0.5):
    """One sample of a waveform at phase 0..1 advancing dt per sample."""
    if wave_kind == "sine":
        return math.sin(TWO_PI * phase)
    if wave_kind == "tri":
        return 4.0 * abs(phase - 0.5) - 1.0
    if wave_kind == "saw":
        return 2.0 * phase - 1.0 - _blep(phase, dt)
    # pulse
    p2 = phase + 1.0 - duty
    p2 -= math.floor(p2)
    return (2.0 * phase - _blep(phase, dt)) - (2.0 * p2 - _blep(p2, dt))


class Buffer:
    """Mono float samples; writes past the end wrap to the start when loop is set."""

    def __init__(self, seconds, loop):
        self.n = int(round(seconds * RATE))
        self.s = [0.0] * self.n
        self.loop = loop

    def add(self, start, samples):
        n, s = self.n, self.s
        for k, v in enumerate(samples):
            i = start + k
            if i >= n:
                if not self.loop:
                    break
                i %= n
            s[i] += v

    def normalise(self, peak):
        top = max(abs(v) for v in self.s) or 1.0
        g = peak / top
        self.s = [v * g for v in self.s]


def envelope(n, attack, release, decay=None, sustain=1.0, rate=RATE):
    """Per-sample gains: linear attack, exponential decay to sustain, linear release.

    n counts the held part; the release follows it."""
    a = max(1, int(attack * rate))
    r = max(1, int(release * rate))
    out = []
    dk = math.exp(-1.0 / (decay * rate)) if decay else 1.0
    level = 1.0
    for i in range(n):
        if i < a:
            g = i / a
        else:
            level = sustain + (level - sustain) * dk if decay else 1.0
            g = level
        out.append(g)
    last = out[-1] if out else 0.0
    out.extend(last * (1.0 - i / r) for i in range(r))
    return out


def tone(freq, seconds, wave_kind="pulse", amp=0.3, duty=0.5, attack=0.004, release=0.04,
         decay=None, sustain=1.0, vibrato=(0.0, 0.0), slide_to=None, cutoff=None,
         cutoff_env=0.0, drive=0.0, detune=0.0):
    """Samples of one note.

    vibrato: (rate in Hz, depth in semitones); slide_to: end frequency;
    cutoff: one-pole low-pass in Hz, opened by cutoff_env x its value at the
    attack and closing with the envelope; drive: tanh saturation amount;
    detune: a second oscillator this many semitones away."""
    n = max(1, int(seconds * RATE))
    env = envelope(n, attack, release, decay, sustain)
    out = []
    ph, ph2 = 0.0, 0.37
    lp = 0.0
    vr, vd = vibrato
    ratio2 = 2.0 ** (detune / 12.0)
    for i, g in enumerate(env):
        f = freq
        if slide_to is not None:
            f = freq * (slide_to / freq) ** min(1.0, i / n)
        if vd:
            f *= 2.0 ** (vd * math.sin(TWO_PI * vr * i / RATE) / 12.0)
        dt = f / RATE
        v = osc(wave_kind, ph, dt, duty)
        ph += dt
        ph -= math.floor(ph)
        if detune:
            dt2 = dt * ratio2
            v = 0.5 * (v + osc(wave_kind, ph2, dt2, duty))
            ph2 += dt2
            ph2 -= math.floor(ph2)
        if cutoff is not None:
            fc = cutoff * (1.0 + cutoff_env * g)
            a = 1.0 - math.exp(-TWO_PI * min(fc, RATE * 0.45) / RATE)
            lp += a * (v - lp)
            v = lp
        if drive:
            v = math.tanh(v * (1.0 + drive)) / math.tanh(1.0 + drive)
        out.append(v * g * amp)
    return out


def fm_bell(freq, seconds, amp=0.3, ratio=3.5, index=2.5, decay=0.6):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        e = math.exp(-t / decay)
        attack = min(1.0, i / (0.003 * RATE))
        m = index * e * math.sin(TWO_PI * freq * ratio * t)
        out.append(amp * attack * e * math.sin(TWO_PI * freq * t + m))
    tail = int(0.01 * RATE)
    for k in range(1, tail + 1):
        out[-k] *= k / tail
    return out


def kick(amp=0.9, length=0.32, top=150.0, bottom=44.0, punch=0.05):
    n = int(length * RATE)
    out, ph = [], 0.0
    for i in range(n):
        t = i / RATE
        f = bottom + (top - bottom) * math.exp(-t / punch)
        ph += f / RATE
        g = math.exp(-t / (length * 0.35)) * min(1.0, i / 40.0)
        out.append(amp * g * math.sin(TWO_PI * ph))
    return out


def snare(amp=0.5, length=0.2, tone_hz=190.0, seed=3, tone_mix=0.35):
    noise = Noise(seed)
    n = int(length * RATE)
    out, lp = [], 0.0
    for i in range(n):
        t = i / RATE
        x = noise()
        lp += 0.5 * (x - lp)
        g = math.exp(-t / (length * 0.28)) * min(1.0, i / 30.0)
        body = math.sin(TWO_PI * tone_hz * t) * math.exp(-t / 0.04)
        out.append(amp * (g * (x - 0.6 * lp) * (1 - tone_mix) + tone_mix * body))
    return out


def hat(amp=0.18, length=0.05, seed=5):
    noise = Noise(seed)
    n = int(length * RATE)
    out, lp = [], 0.0
    for i in range(n):
        x = noise()
        lp += 0.6 * (x - lp)
        g = math.exp(-i / (length * 0.3 * RATE)) * min(1.0, i / 20.0)
        out.append(amp * g * (x - lp))
    return out


def swell(seconds, amp=0.2, seed=9, cutoff=(300.0, 2400.0)):
    """Filtered noise that grows and fades."""
    noise = Noise(seed)
    n = int(seconds * RATE)
    out, lp = [], 0.0
    for i in range(n):
        t = i / n
        fc = cutoff[0] + (cutoff[1] - cutoff[0]) * t
        a = 1.0 - math.exp(-TWO_PI * fc / RATE)
        lp += a * (noise() - lp)
        g = math.sin(math.pi * t) ** 2
        out.append(amp * g * lp)
    return out


class Song:
    """Places sounds on a beat grid of a looping buffer."""

    def __init__(self, bpm, bars, beats_per_bar=4, swing=0.0):
        self.bpm = bpm
        self.beat = 60.0 / bpm
        self.buf = Buffer(bars * beats_per_bar * self.beat, loop=True)
        self.swing = swing

    def at(self, beat):
        frac = beat % 0.5
        if self.swing and abs(frac - 0.25) < 1e-6:
            beat += self.swing * 0.25
        return int(round(beat * self.beat * RATE))

    def put(self, beat, samples):
        self.buf.add(self.at(beat), samples)

    def seconds(self, beats):
        return beats * self.beat


def save_wav(path, samples, peak=None):
    if peak is not None:
        top = max(abs(v) for v in samples) or 1.0
        samples = [v * peak / top for v in samples]
    frames = bytearray()
    for v in samples:
        q = int(round(v * 32767.0))
        frames += struct.pack("<h", max(-32767, min(32767, q)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def save_ogg(path, samples, peak=None, quality=4):
    """Encode with oggenc; the stream serial number is fixed so that the same
    samples always give the same file."""
    tool = shutil.which("oggenc")
    if tool is None:
        raise SystemExit("oggenc (vorbis-tools) is needed to encode the music")
    wav = path + ".tmp.wav"
    save_wav(wav, samples, peak)
    try:
        subprocess.run([tool, "-Q", "-q", str(quality), "-s", "20260415", "-o", path, wav],
                       check=True)
    finally:
        os.remove(wav)
