#!/usr/bin/python3
"""Measures the loudness of each verse of a rendered song, so a verse that comes out
quieter than the others (an instrument the arrangement failed to lift) is caught.

Usage: verse_levels.py SONG.mid SONG.wav [MOST_DB]

The sections are found by the markers the arrangement writes ("verse 1", "interlude",
...); their times come from the file's tempo map. Prints "verse N: LEVEL" (RMS in dB of
the rendering over that verse, both channels) and then the spread, and exits 1 when a
verse is more than MOST_DB (default 2.0) below the median verse.
"""

import math
import statistics
import sys
import wave
from array import array

import mido


def sections(midi_path):
    """(name, start s, end s) of every marked section, in order."""
    marks, now = [], 0.0
    midi = mido.MidiFile(midi_path)
    for msg in midi:
        now += msg.time
        if msg.type == "marker":
            marks.append((msg.text, now))
    ends = [start for _, start in marks[1:]] + [now]
    return [(name, start, end) for (name, start), end in zip(marks, ends)]


def rms_db(samples):
    if not samples:
        return -math.inf
    power = sum(x * x for x in samples) / len(samples)
    return 10 * math.log10(power / 32768.0 ** 2) if power > 0 else -math.inf


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__.strip().splitlines()[3], file=sys.stderr)
        return 2
    most = float(sys.argv[3]) if len(sys.argv) == 4 else 2.0
    with wave.open(sys.argv[2]) as wav:
        if wav.getsampwidth() != 2:
            print("verse_levels.py: expects 16-bit samples", file=sys.stderr)
            return 2
        rate, channels = wav.getframerate(), wav.getnchannels()
        samples = array("h", wav.readframes(wav.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    levels = {}
    for name, start, end in sections(sys.argv[1]):
        if not name.startswith("verse"):
            continue
        first, last = int(start * rate) * channels, int(end * rate) * channels
        levels[name] = rms_db(samples[first:last])
    if not levels:
        print("no verse markers")
        return 1
    median = statistics.median(levels.values())
    quiet = [name for name, level in levels.items() if level < median - most]
    print("  ".join(f"{name}: {level:.1f}" for name, level in levels.items()))
    print(f"spread {max(levels.values()) - min(levels.values()):.1f} dB, "
          f"quietest {median - min(levels.values()):.1f} dB below the median"
          + (f"; too quiet: {', '.join(quiet)}" if quiet else ""))
    return 1 if quiet else 0


if __name__ == "__main__":
    sys.exit(main())
