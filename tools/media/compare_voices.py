#!/usr/bin/python3
"""Compares Festival's Czech voices on the colour names, to choose the clearest for a child.

Usage: compare_voices.py [VOICE...]   (default: czech_dita czech_krb czech_machac czech_ph)

Every name is spoken by every voice at its normal speed; the raw speech (before any
trimming or levelling) is measured: how long the spoken word lasts, the pitch of the
voiced parts (median and the 10-90 % spread in semitones: a wider spread is a livelier,
less monotonous voice), the loudness of the speech and how much it differs from name to
name, the peak, how many names clip (samples running flat at full scale) and the
longest pause inside a name (a gap that would sound like a cut word). Prints one Markdown row per voice. Needs festival,
the festvox-czech-* voices and sox.
"""

import math
import statistics
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

HERE = Path(__file__).resolve().parent
RATE = 8000          # enough for the pitch of a speaking voice, and quick to analyse
FRAME = 80           # 10 ms
SILENT_DB = -45.0    # below this, relative to full scale, a 10 ms frame counts as silence


def names():
    lines = (HERE / "colour_names.txt").read_text(encoding="utf-8").splitlines()
    return [line.split("|", 1) for line in lines if line.strip()]


def speak(voice, text, out):
    """Raw Festival output for text, resampled to RATE Hz mono."""
    with tempfile.TemporaryDirectory() as work:
        source = Path(work) / "text.txt"
        raw = Path(work) / "raw.wav"
        # festival-czech reads its text in ISO 8859-2.
        source.write_bytes(text.encode("iso8859_2"))
        subprocess.run(["text2wave", "-eval", f"(voice_{voice})", "-o", str(raw),
                        str(source)], check=True, capture_output=True)
        stats = subprocess.run(["sox", str(raw), "-n", "stats"], capture_output=True,
                               text=True).stderr
        peak = float(next(line.split()[3] for line in stats.splitlines()
                          if line.startswith("Pk lev dB")))
        # sox's flat factor is above 0 where samples run flat at full scale: clipped.
        clipped = float(next(line.split()[2] for line in stats.splitlines()
                             if line.startswith("Flat factor"))) > 0
        subprocess.run(["sox", str(raw), "-b", "16", "-c", "1", str(out), "rate", str(RATE)],
                       check=True)
    return peak, clipped


def samples(path):
    with wave.open(str(path)) as w:
        data = w.readframes(w.getnframes())
    return [int.from_bytes(data[i:i + 2], "little", signed=True) / 32768.0
            for i in range(0, len(data), 2)]


def frame_db(x):
    out = []
    for i in range(0, len(x) - FRAME + 1, FRAME):
        e = sum(v * v for v in x[i:i + FRAME]) / FRAME
        out.append(10 * math.log10(e) if e > 0 else -120.0)
    return out


def pitch(x, levels):
    """F0 of each loud 10 ms frame by normalised autocorrelation, 70-400 Hz."""
    loudest = max(levels)
    found, window = [], 320
    lo, hi = RATE // 400, RATE // 70
    for k, level in enumerate(levels):
        start = k * FRAME
        if level < loudest - 20 or start + window + hi > len(x):
            continue
        a = x[start:start + window]
        e0 = sum(v * v for v in a)
        scores = []
        for lag in range(lo, hi + 1):
            b = x[start + lag:start + lag + window]
            r = sum(p * q for p, q in zip(a, b))
            eb = sum(v * v for v in b)
            scores.append(r / math.sqrt(e0 * eb) if e0 > 0 and eb > 0 else 0.0)
        best = max(scores)
        if best > 0.6:
            # The shortest period that correlates nearly as well as the best: a multiple of
            # the period (an octave below) correlates just as well and must not win.
            lag = lo + next(i for i, score in enumerate(scores) if score >= 0.9 * best)
            found.append(RATE / lag)
    return found


def measure(path):
    x = samples(path)
    levels = frame_db(x)
    loud = [i for i, level in enumerate(levels) if level > SILENT_DB]
    first, last = loud[0], loud[-1]
    inside = levels[first:last + 1]
    gap = longest = 0
    for level in inside:
        gap = gap + 1 if level <= SILENT_DB else 0
        longest = max(longest, gap)
    speech = x[first * FRAME:(last + 1) * FRAME]
    rms = 10 * math.log10(sum(v * v for v in speech) / len(speech))
    return {"length": len(inside) * FRAME / RATE, "gap": longest * FRAME / RATE,
            "rms": rms, "f0": pitch(x, levels)}


def semitones(a, b):
    return 12 * math.log2(b / a)


def main():
    voices = sys.argv[1:] or ["czech_dita", "czech_krb", "czech_machac", "czech_ph"]
    print("| voice | speech s (all names) | shortest-longest name s | median F0 Hz "
          "| F0 spread 10-90 % st | RMS dBFS mean | RMS spread dB | raw peak dBFS "
          "| names clipped | longest pause in a name s |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    with tempfile.TemporaryDirectory() as work:
        for voice in voices:
            rows, peak, clipped = [], -120.0, 0
            for stem, text in names():
                out = Path(work) / f"{voice}_{stem}.wav"
                name_peak, name_clipped = speak(voice, text, out)
                peak, clipped = max(peak, name_peak), clipped + name_clipped
                rows.append(measure(out))
            f0 = sorted(f for r in rows for f in r["f0"])
            p10, p90 = f0[len(f0) // 10], f0[len(f0) * 9 // 10]
            lengths = [r["length"] for r in rows]
            rms = [r["rms"] for r in rows]
            print(f"| {voice} | {sum(lengths):.2f} | {min(lengths):.2f}-{max(lengths):.2f} "
                  f"| {statistics.median(f0):.0f} | {semitones(p10, p90):.1f} "
                  f"| {statistics.mean(rms):.1f} | {max(rms) - min(rms):.1f} "
                  f"| {peak:.1f} | {clipped} | {max(r['gap'] for r in rows):.2f} |",
                  flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
