"""The game's sound effects and its four looping music tracks, one per snake mode."""

import math
import os

from audio import (RATE, Buffer, Noise, Song, fm_bell, hat, kick, melody, midi_hz, note,
                   save_ogg, save_wav, snare, swell, tone)

# Peaks are kept about 3 dB under full scale, so Vorbis' small overshoots never clip.
PEAK = 0.7


def chord_notes(root, kind):
    steps = {"maj": (0, 4, 7), "min": (0, 3, 7), "7": (0, 4, 7, 10), "aug": (0, 4, 8),
             "9": (0, 4, 10, 14), "5": (0, 7, 12)}[kind]
    return [note(root) + s for s in steps]


# --- effects -----------------------------------------------------------------------


def croc():
    """A short bite: two crunches over a falling chomp."""
    buf = Buffer(0.2, loop=False)
    for start, seed, amp in ((0.0, 11, 0.8), (0.075, 12, 0.6)):
        noise = Noise(seed)
        n = int(0.07 * RATE)
        crunch, lp, hp = [], 0.0, 0.0
        for i in range(n):
            x = noise()
            lp += 0.35 * (x - lp)
            hp = lp - hp * 0.2
            g = math.exp(-i / (0.018 * RATE)) * min(1.0, i / 15.0)
            crunch.append(amp * g * hp)
        buf.add(int(start * RATE), crunch)
        buf.add(int(start * RATE), tone(320.0, 0.045, "tri", amp * 0.8, attack=0.001,
                                        release=0.02, slide_to=90.0))
    return buf.s


def cortex_fx():
    """A wobbling psychic rise with a glassy echo."""
    buf = Buffer(0.7, loop=False)
    buf.add(0, tone(220.0, 0.42, "sine", 0.6, attack=0.01, release=0.12, vibrato=(14.0, 1.5),
                    slide_to=1100.0))
    buf.add(0, tone(330.0, 0.42, "tri", 0.25, attack=0.01, release=0.12, vibrato=(14.0, 1.5),
                    slide_to=1650.0))
    for k, d in enumerate((0.0, 0.12, 0.24)):
        buf.add(int((0.18 + d) * RATE), fm_bell(midi_hz(88 - 5 * k), 0.26, 0.3 * 0.6 ** k))
    return buf.s


def game_over_jingle():
    """Three falling notes and a long wobbling last one, then a thud."""
    buf = Buffer(2.1, loop=False)
    seq = [(0.0, "G4", 0.28), (0.3, "F#4", 0.28), (0.6, "F4", 0.28), (0.9, "E4", 0.95)]
    for start, name, length in seq:
        f = midi_hz(note(name))
        last = name == "E4"
        vib = (5.0, 0.35) if last else (0.0, 0.0)
        buf.add(int(start * RATE), tone(f, length, "pulse", 0.32, duty=0.35, attack=0.01,
                                        release=0.12, vibrato=vib, cutoff=1400.0,
                                        cutoff_env=1.5, decay=0.9 if last else None,
                                        sustain=0.4 if last else 1.0))
        buf.add(int(start * RATE), tone(f / 2, length, "tri", 0.35, attack=0.01, release=0.12,
                                        vibrato=vib))
    buf.add(int(1.0 * RATE), kick(0.8, 0.4, 120.0, 38.0))
    return buf.s


# --- music ---------------------------------------------------------------------------


def track_normal():
    """Cheerful chiptune in C major, 140 BPM."""
    song = Song(140, 16)
    chords = [("C4", "maj"), ("A3", "min"), ("F3", "maj"), ("G3", "maj")] * 2
    chords += [("F3", "maj"), ("G3", "maj"), ("E3", "min"), ("A3", "min")]
    chords += [("F3", "maj"), ("G3", "maj"), ("C4", "maj"), ("C4", "maj")]
    lead = melody(
        "E5:0.5 G5:0.5 C6:1 B5:0.5 G5:0.5 E5:1 "
        "A5:1 G5:0.5 E5:0.5 C5:1 E5:1 "
        "F5:0.5 A5:0.5 C6:1 A5:0.5 F5:0.5 A5:1 "
        "G5:1.5 F5:0.5 E5:1 D5:1 "
        "E5:0.5 G5:0.5 C6:1 D6:0.5 C6:0.5 B5:1 "
        "A5:1 C6:0.5 A5:0.5 E5:1 G5:1 "
        "F5:0.5 E5:0.5 F5:0.5 A5:0.5 G5:1 F5:1 "
        "D5:1 E5:0.5 F5:0.5 G5:2 "
        "A5:0.5 C6:0.5 A5:0.5 F5:0.5 C6:2 "
        "B5:0.5 D6:0.5 B5:0.5 G5:0.5 D6:2 "
        "G5:0.5 B5:0.5 E6:1 D6:0.5 B5:0.5 G5:1 "
        "A5:1 E5:1 A5:1 C6:1 "
        "C6:1 A5:0.5 F5:0.5 A5:1 C6:1 "
        "D6:1 B5:0.5 G5:0.5 B5:1 D6:1 "
        "E6:1.5 D6:0.5 C6:1 G5:1 "
        "C6:2 r:1 G5:0.5 B5:0.5")
    for beat, length, n in lead:
        song.put(beat, tone(midi_hz(n), song.seconds(length) * 0.9, "pulse", 0.22, duty=0.5,
                            attack=0.005, release=0.05, vibrato=(5.5, 0.12), decay=0.5,
                            sustain=0.6))
    for bar, (root, kind) in enumerate(chords):
        notes = chord_notes(root, kind)
        b0 = bar * 4
        bass = note(root) - 12 if note(root) >= note("C4") else note(root)
        bass -= 12
        for k, step in enumerate((0, 0, 7, 0, 0, 0, 7, 12)):
            song.put(b0 + k * 0.5, tone(midi_hz(bass + step), song.seconds(0.45), "tri", 0.42,
                                        attack=0.004, release=0.03))
        for k in range(16):
            n = notes[k % 3] + 12
            song.put(b0 + k * 0.25, tone(midi_hz(n), song.seconds(0.2), "pulse", 0.07,
                                         duty=0.125, attack=0.002, release=0.03, decay=0.08,
                                         sustain=0.3))
        for beat in range(4):
            if beat in (0, 2):
                song.put(b0 + beat, kick(0.55, 0.25, 140.0, 50.0))
            else:
                song.put(b0 + beat, snare(0.32, 0.16, seed=bar + 1))
            for half in (0.0, 0.5):
                song.put(b0 + beat + half, hat(0.1, 0.04, seed=7 + beat))
    return song.buf


def track_hardcore():
    """Fast and aggressive: distorted sixteenth bass, stabs and a screaming lead, 172 BPM."""
    song = Song(172, 16)
    roots = ["A1", "A1", "F1", "G1", "A1", "A1", "F1", "E1"] * 2
    riff = (0, 0, 12, 0, 0, 10, 0, 12, 0, 0, 12, 0, 7, 0, 10, 12)
    for bar, root in enumerate(roots):
        b0 = bar * 4
        r = note(root)
        for k, step in enumerate(riff):
            song.put(b0 + k * 0.25, tone(midi_hz(r + step), song.seconds(0.22), "saw", 0.3,
                                         attack=0.002, release=0.02, cutoff=500.0,
                                         cutoff_env=5.0, decay=0.06, sustain=0.35, drive=2.5))
        for beat in range(4):
            song.put(b0 + beat, kick(0.8, 0.22, 180.0, 48.0, 0.03))
            if beat in (1, 3):
                song.put(b0 + beat, snare(0.45, 0.18, seed=20 + bar, tone_mix=0.25))
            for q in range(4):
                song.put(b0 + beat + q * 0.25, hat(0.08 if q % 2 else 0.12, 0.035, seed=q + 3))
        # power-chord stabs on the off-beats of the second half
        if bar >= 8:
            for beat in (0.5, 1.5, 2.75, 3.5):
                for step in (24, 31, 36):
                    song.put(b0 + beat, tone(midi_hz(r + step), song.seconds(0.2), "saw", 0.07,
                                             attack=0.002, release=0.04, drive=3.0,
                                             detune=0.12, cutoff=2500.0))
    lead = melody(
        "A5:0.5 A5:0.25 C6:0.25 E6:0.5 D6:0.5 C6:0.5 B5:0.5 A5:1 "
        "r:0.5 E5:0.25 A5:0.25 C6:0.5 E6:0.5 F6:0.5 E6:0.5 D6:0.5 C6:0.5 "
        "F5:0.5 A5:0.5 C6:0.5 F6:0.5 E6:0.5 C6:0.5 A5:1 "
        "G5:0.5 B5:0.5 D6:0.5 G6:0.5 F6:0.5 D6:0.5 B5:1 "
        "A5:0.5 A5:0.25 C6:0.25 E6:0.5 D6:0.5 C6:0.5 B5:0.5 A5:1 "
        "r:0.5 E5:0.25 A5:0.25 C6:0.5 E6:0.5 A6:1 G6:1 "
        "F6:0.5 E6:0.5 D6:0.5 C6:0.5 A5:0.5 C6:0.5 F6:1 "
        "E6:1 G#5:0.5 B5:0.5 E6:1 G#6:1")
    for rep in (0, 32):
        for beat, length, n in lead:
            song.put(rep + beat, tone(midi_hz(n), song.seconds(length) * 0.92, "pulse", 0.12,
                                      duty=0.25, attack=0.003, release=0.03, drive=1.5,
                                      vibrato=(7.0, 0.2), detune=0.1 if rep else 0.0))
    return song.buf


def track_meat():
    """Heavy, swinging twelve-bar blues in E with a fat bass, 96 BPM."""
    song = Song(96, 12, swing=0.55)
    roots = ["E2", "E2", "E2", "E2", "A2", "A2", "E2", "E2", "B2", "A2", "E2", "B2"]
    groove = [(0.0, 0.75, 0), (0.75, 0.25, 0), (1.0, 0.5, 12), (1.75, 0.25, 10), (2.0, 0.5, 7),
              (2.5, 0.25, 0), (3.0, 0.5, 3), (3.5, 0.25, 4)]
    for bar, root in enumerate(roots):
        b0 = bar * 4
        r = note(root) - 12
        for beat, length, step in groove:
            song.put(b0 + beat, tone(midi_hz(r + step), song.seconds(length) * 0.9, "saw", 0.5,
                                     attack=0.004, release=0.04, cutoff=180.0, cutoff_env=5.0,
                                     decay=0.12, sustain=0.45, drive=1.0))
        for beat in range(4):
            if beat in (0, 2):
                song.put(b0 + beat, kick(0.9, 0.45, 110.0, 40.0, 0.06))
            else:
                song.put(b0 + beat, snare(0.5, 0.3, tone_hz=160.0, seed=40 + bar, tone_mix=0.4))
            song.put(b0 + beat + 0.5, hat(0.1, 0.06, seed=beat + 9))
            song.put(b0 + beat + 0.25, hat(0.05, 0.03, seed=beat + 13))
        if bar == 1 or bar == 7:
            song.put(b0 + 3.5, kick(0.7, 0.3, 110.0, 40.0, 0.06))
        # brassy ninth-chord stabs on the "and" of two and four
        for beat in (1.5, 3.5):
            for n in chord_notes(root, "9"):
                song.put(b0 + beat, tone(midi_hz(n + 12), song.seconds(0.3), "saw", 0.05,
                                         attack=0.01, release=0.08, cutoff=900.0,
                                         cutoff_env=2.0, decay=0.2, sustain=0.5, detune=0.15))
    lick = melody("r:2 G4:0.5 A4:0.5 B4:0.25 D5:0.75 E5:2 r:4 "
                  "r:2 D5:0.5 E5:0.5 G5:0.5 E5:0.5 D5:1 B4:1 r:2")
    for rep in (16, 32):
        for beat, length, n in lick:
            song.put(rep + beat, tone(midi_hz(n), song.seconds(length), "pulse", 0.1, duty=0.3,
                                      attack=0.02, release=0.1, vibrato=(5.0, 0.25),
                                      cutoff=1500.0, slide_to=None))
    return song.buf


def track_cortex():
    """Eerie and psychedelic: drifting augmented pads, echoing bells and a
    theremin line over a heartbeat, 72 BPM."""
    song = Song(72, 8)
    pads = [("C3", "aug"), ("D3", "aug"), ("C3", "aug"), ("Bb2", "aug")] * 2
    for bar, (root, kind) in enumerate(pads):
        b0 = bar * 4
        for n in chord_notes(root, kind):
            song.put(b0, tone(midi_hz(n + 12), song.seconds(4.4), "saw", 0.06, attack=1.2,
                              release=1.0, cutoff=700.0, detune=0.18, vibrato=(0.3, 0.1)))
        song.put(b0 + 2, swell(song.seconds(2.0), 0.1, seed=bar + 60, cutoff=(200.0, 1800.0)))
        for beat in range(4):
            song.put(b0 + beat, kick(0.45, 0.3, 70.0, 38.0, 0.05))
            song.put(b0 + beat + 0.3, kick(0.25, 0.25, 70.0, 38.0, 0.05))
        # whole-tone bells, each answered by two fading echoes three sixteenths later
        scale = [0, 2, 4, 6, 8, 10]
        for k in range(8):
            n = note(root) + 24 + scale[(k * 5 + bar * 2) % 6] + (12 if k % 4 == 3 else 0)
            for e, g in enumerate((1.0, 0.45, 0.2)):
                song.put(b0 + k * 0.5 + e * 0.75, fm_bell(midi_hz(n), 0.9, 0.09 * g,
                                                         ratio=3.5 + 0.5 * (bar % 2), index=2.0))
    theremin = melody("r:4 E5:3 F#5:1 G#5:4 A#5:2 G#5:2 "
                      "r:4 D5:2 E5:2 C5:4 D5:4")
    for beat, length, n in theremin:
        song.put(beat + 0.0, tone(midi_hz(n), song.seconds(length), "sine", 0.16, attack=0.3,
                                  release=0.5, vibrato=(6.0, 0.45)))
        song.put(beat + 16.0, tone(midi_hz(n + 7), song.seconds(length), "sine", 0.12,
                                   attack=0.3, release=0.5, vibrato=(5.0, 0.6)))
    return song.buf


EFFECTS = {"croc.wav": croc, "cortex.wav": cortex_fx, "GameOver.ogg": game_over_jingle}
MUSIC = {"bgm.ogg": track_normal, "bgmhardcore.ogg": track_hardcore, "bgmmeat.ogg": track_meat,
         "bgmcortex.ogg": track_cortex}
NAMES = list(MUSIC) + list(EFFECTS)


def write(folder, name):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    if name in MUSIC:
        samples = MUSIC[name]().s
    else:
        samples = EFFECTS[name]()
    if name.endswith(".wav"):
        save_wav(path, samples, PEAK)
    else:
        save_ogg(path, samples, PEAK)
