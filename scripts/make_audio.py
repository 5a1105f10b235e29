#!/usr/bin/env python3
"""Synthesises the game's sound clips into assets/Audio as 22050 Hz mono 16-bit WAV files.

Standard library only, and deterministic: running it again gives the same bytes.

  bgbgm          the street's music: a calm 10 s loop (I-vi-IV-V in C, bell melody, plucked bass)
  promotion      the hot-sale music: a brighter 8 s loop (I-V-vi-IV in D, quick arpeggios)
  click          a soft button tick
  reward         a two-note coin chime
  clickpromotion a rising sparkle for opening the promotion

The music loops seamlessly: note tails that run past the end are mixed back into the start.

Usage: scripts/make_audio.py [output folder]   (default: assets/Audio next to this script)
"""

import array
import math
import os
import sys
import wave

RATE = 22050


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


class Track:
    """A mono mix buffer; with `wrap`, samples past the end land at the start (a loop)."""

    def __init__(self, seconds, wrap):
        self.length = int(round(seconds * RATE))
        self.samples = [0.0] * self.length
        self.wrap = wrap

    def add(self, start_s, voice):
        start = int(round(start_s * RATE))
        for i, value in enumerate(voice):
            at = start + i
            if at >= self.length:
                if not self.wrap:
                    break
                at %= self.length
            self.samples[at] += value

    def write(self, path, peak):
        top = max(1e-9, max(abs(s) for s in self.samples))
        scale = peak * 32767.0 / top
        pcm = array.array("h", (int(round(s * scale)) for s in self.samples))
        if sys.byteorder == "big":
            pcm.byteswap()
        with wave.open(path, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(pcm.tobytes())


def envelope(i, n, attack, decay):
    """Quick attack, exponential decay, and a short fade so every note ends at zero."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    tail = min(1.0, (n - i) / (0.01 * RATE))
    return a * math.exp(-t / decay) * tail


def bell(hz, seconds, gain=1.0, decay=0.45):
    n = int(seconds * RATE)
    w = 2.0 * math.pi * hz / RATE
    return [gain * envelope(i, n, 0.004, decay) *
            (math.sin(w * i) + 0.35 * math.sin(2 * w * i) + 0.12 * math.sin(3.01 * w * i))
            for i in range(n)]


def pluck(hz, seconds, gain=1.0, decay=0.25):
    n = int(seconds * RATE)
    w = 2.0 * math.pi * hz / RATE
    return [gain * envelope(i, n, 0.006, decay) * (math.sin(w * i) + 0.25 * math.sin(2 * w * i))
            for i in range(n)]


def pad(hzs, seconds, gain=1.0):
    """A soft sustained chord: slow attack and release, slightly detuned pairs."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for hz in hzs:
        w1 = 2.0 * math.pi * hz / RATE
        w2 = 2.0 * math.pi * hz * 1.003 / RATE
        for i in range(n):
            shape = min(1.0, i / (0.3 * RATE), (n - i) / (0.3 * RATE))
            out[i] += gain * shape * 0.5 * (math.sin(w1 * i) + math.sin(w2 * i))
    return out


class Noise:
    """A small fixed-seed generator so the shaker is the same on every run."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (1103515245 * self.state + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def shaker(noise, seconds, gain):
    n = int(seconds * RATE)
    out, low = [], 0.0
    for i in range(n):
        x = noise.next()
        low += 0.3 * (x - low)
        out.append(gain * (x - low) * envelope(i, n, 0.001, 0.02))  # high-passed noise burst
    return out


def make_bgbgm():
    beat = 60.0 / 96.0  # 16 beats: 10 s
    track = Track(16 * beat, wrap=True)
    chords = [[48, 55, 60, 64], [45, 52, 57, 60], [41, 48, 53, 57], [43, 50, 55, 59]]  # C Am F G
    melody = [  # (beat, note, beats) in C major pentatonic
        (0, 76, 1), (1, 79, 0.5), (1.5, 76, 0.5), (2, 74, 1), (3, 72, 1),
        (4, 72, 1), (5, 76, 0.5), (5.5, 74, 0.5), (6, 72, 1.5), (7.5, 69, 0.5),
        (8, 69, 1), (9, 72, 0.5), (9.5, 74, 0.5), (10, 76, 1), (11, 72, 1),
        (12, 74, 1), (13, 76, 0.5), (13.5, 79, 0.5), (14, 74, 1.5), (15.5, 71, 0.5),
    ]
    noise = Noise(2026)
    for bar, chord in enumerate(chords):
        start = bar * 4 * beat
        track.add(start, pad([midi_hz(n) for n in chord[1:]], 4 * beat, gain=0.05))
        for b in range(4):
            root = chord[0] if b % 2 == 0 else chord[0] + 7
            track.add(start + b * beat, pluck(midi_hz(root), beat * 0.9, gain=0.35, decay=0.3))
            track.add(start + (b + 0.5) * beat, shaker(noise, 0.08, 0.05))
    for at, note, length in melody:
        track.add(at * beat, bell(midi_hz(note), length * beat + 0.6, gain=0.3, decay=0.5))
    return track


def make_promotion():
    beat = 60.0 / 120.0  # 16 beats: 8 s
    track = Track(16 * beat, wrap=True)
    chords = [[50, 62, 66, 69], [45, 61, 64, 69], [47, 62, 66, 71], [43, 62, 67, 71]]  # D A Bm G
    noise = Noise(88)
    for bar, chord in enumerate(chords):
        start = bar * 4 * beat
        arp = chord[1:] + [chord[2] + 12]
        for step in range(16):  # sixteenth-note arpeggio
            note = arp[step % len(arp)] + (12 if step >= 8 and step % 4 == 3 else 0)
            track.add(start + step * beat / 4, bell(midi_hz(note), 0.3, gain=0.16, decay=0.12))
        for b in range(4):
            track.add(start + b * beat, pluck(midi_hz(chord[0] - 12), beat * 0.8, gain=0.45, decay=0.18))
            track.add(start + (b + 0.5) * beat, shaker(noise, 0.06, 0.08))
        track.add(start, pad([midi_hz(n) for n in chord[1:]], 4 * beat, gain=0.035))
    return track


def make_click():
    track = Track(0.07, wrap=False)
    n = track.length
    phase = 0.0
    voice = []
    for i in range(n):
        hz = 1400.0 - 700.0 * i / n  # a quick downward chirp reads as a soft tap
        phase += 2.0 * math.pi * hz / RATE
        voice.append(math.sin(phase) * envelope(i, n, 0.001, 0.015))
    track.add(0, voice)
    return track


def make_reward():
    track = Track(0.42, wrap=False)
    track.add(0.0, bell(midi_hz(83), 0.12, gain=0.8, decay=0.06))   # B5
    track.add(0.07, bell(midi_hz(88), 0.35, gain=1.0, decay=0.11))  # E6
    return track


def make_clickpromotion():
    track = Track(0.48, wrap=False)
    for k, note in enumerate([72, 76, 79, 84]):  # C6 E6 G6 C7
        track.add(k * 0.07, bell(midi_hz(note), 0.48 - k * 0.07, gain=0.7 + 0.1 * k, decay=0.09))
    return track


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "assets", "Audio"))
    os.makedirs(folder, exist_ok=True)
    clips = [
        ("bgbgm", make_bgbgm, 0.55),
        ("promotion", make_promotion, 0.55),
        ("click", make_click, 0.6),
        ("reward", make_reward, 0.6),
        ("clickpromotion", make_clickpromotion, 0.6),
    ]
    for name, build, peak in clips:
        path = os.path.join(folder, name + ".wav")
        track = build()
        track.write(path, peak)
        print("%s: %.2f s, %d bytes" % (path, track.length / RATE, os.path.getsize(path)))


if __name__ == "__main__":
    main()
