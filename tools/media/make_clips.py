#!/usr/bin/python3
"""Synthesizes the three interface clips: the hover blip, the click and the erase whoosh.

Usage: make_clips.py OUTPUT_FOLDER

Pure Python (no numpy on a plain Debian python3), fixed seed, so every run writes the
same bytes. All clips are 44100 Hz, 16-bit, peak about -6 dBFS, with short fades at both
ends so that starting or cutting a clip never clicks.
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 44100
PEAK_DBFS = -6.0


def fade_edges(samples, fade_in_s, fade_out_s):
    """Raised-cosine fades at both ends, in place."""
    n = len(samples)
    fi = max(1, int(fade_in_s * RATE))
    fo = max(1, int(fade_out_s * RATE))
    for i in range(min(fi, n)):
        samples[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(min(fo, n)):
        samples[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    samples[0] = 0.0
    samples[-1] = 0.0


def normalise(channels, peak_dbfs):
    peak = max(max(abs(s) for s in ch) for ch in channels)
    gain = (10 ** (peak_dbfs / 20.0)) / peak if peak > 0 else 0.0
    return [[s * gain for s in ch] for ch in channels]


def write_wav(path, channels):
    frames = bytearray()
    for frame in zip(*channels):
        for s in frame:
            v = int(round(s * 32767.0))
            frames += struct.pack("<h", max(-32768, min(32767, v)))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def hover_blip():
    """A soft marimba-like note: a sine at E6 with a quickly dying 4th partial, ~100 ms."""
    dur = 0.100
    f0 = 1318.5 / 2  # E5: bright enough to be heard over music, far from shrill
    out = []
    for i in range(int(dur * RATE)):
        t = i / RATE
        body = math.sin(2 * math.pi * f0 * t) * math.exp(-t / 0.035)
        # Marimba bars ring at about four times the fundamental; that partial gives the
        # mallet its "tok" and fades very fast.
        bar = 0.25 * math.sin(2 * math.pi * f0 * 3.93 * t) * math.exp(-t / 0.008)
        # A touch of the octave makes it rounder without adding edge.
        octave = 0.12 * math.sin(2 * math.pi * f0 * 2 * t) * math.exp(-t / 0.02)
        out.append(body + bar + octave)
    fade_edges(out, 0.003, 0.020)
    return [out]


def wooden_tap():
    """A short wooden tap: a low knock whose pitch drops a little, plus a tiny noise tick."""
    dur = 0.080
    rng = random.Random(20261215)
    out = []
    phase = 0.0
    lp = 0.0
    for i in range(int(dur * RATE)):
        t = i / RATE
        f = 520.0 + 260.0 * math.exp(-t / 0.006)  # falls from 780 Hz to 520 Hz
        phase += 2 * math.pi * f / RATE
        knock = math.sin(phase) * math.exp(-t / 0.014)
        # Inharmonic partial of a wooden block.
        wood = 0.35 * math.sin(2 * math.pi * 1390.0 * t) * math.exp(-t / 0.006)
        # The contact tick: low-passed noise for the first few milliseconds only.
        lp += 0.25 * (rng.uniform(-1.0, 1.0) - lp)
        tick = 0.5 * lp * math.exp(-t / 0.0025)
        out.append(knock + wood + tick)
    fade_edges(out, 0.0015, 0.015)
    return [out]


class BandPass:
    """RBJ band-pass biquad (constant 0 dB peak gain) whose centre may move per sample."""

    def __init__(self):
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def step(self, x, freq, q):
        w0 = 2 * math.pi * freq / RATE
        alpha = math.sin(w0) / (2 * q)
        cw = math.cos(w0)
        a0 = 1 + alpha
        b0, b2 = alpha / a0, -alpha / a0
        a1, a2 = -2 * cw / a0, (1 - alpha) / a0
        y = b0 * x + b2 * self.x2 - a1 * self.y1 - a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def erase_whoosh():
    """About 0.6 s of band-passed noise that swells and fades, sweeping up and back down
    in pitch and from left to right, like a sponge wiping across a board."""
    dur = 0.60
    n = int(dur * RATE)
    rng = random.Random(6061)
    left, right = [], []
    bp_l, bp_r = BandPass(), BandPass()
    smooth_l = smooth_r = 0.0
    for i in range(n):
        p = i / n  # 0..1 through the clip
        # Swell: rises over the first 40 %, falls gently to the end.
        if p >= 0.4:
            env = math.sin(math.pi * 0.5 * (1.0 - (p - 0.4) / 0.6)) ** 2
        else:
            env = math.sin(math.pi * 0.5 * p / 0.4) ** 2
        # Centre frequency sweeps 600 Hz -> 1800 Hz -> 900 Hz: the stroke across.
        centre = 600.0 + 1200.0 * math.sin(math.pi * p) ** 1.2 - 300.0 * p
        q = 0.9
        pan = p  # left to right
        nl = rng.uniform(-1.0, 1.0)
        nr = rng.uniform(-1.0, 1.0)
        yl = bp_l.step(nl, centre, q)
        yr = bp_r.step(nr, centre * 1.03, q)
        # Gentle one-pole low-pass takes the hiss off the top so it is soft, not harsh.
        smooth_l += 0.35 * (yl - smooth_l)
        smooth_r += 0.35 * (yr - smooth_r)
        gl = math.cos(pan * math.pi / 2) * 0.7 + 0.3
        gr = math.sin(pan * math.pi / 2) * 0.7 + 0.3
        left.append(env * smooth_l * gl)
        right.append(env * smooth_r * gr)
    fade_edges(left, 0.010, 0.040)
    fade_edges(right, 0.010, 0.040)
    return [left, right]


def main():
    if len(sys.argv) != 2:
        print("usage: make_clips.py OUTPUT_FOLDER", file=sys.stderr)
        return 2
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, make in (("select.wav", hover_blip), ("down.wav", wooden_tap),
                       ("smazat.wav", erase_whoosh)):
        write_wav(out / name, normalise(make(), PEAK_DBFS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
