#!/usr/bin/python3
"""Measures how loud each General MIDI program used by the songs comes out of the
soundfont, so the arrangement can even out the instruments (arrange.PROGRAM_LEVEL_DB).

Usage: calibrate_programs.py [SOUNDFONT]

Plays the same short phrase at the same velocity and channel volume on every program,
renders it with FluidSynth and prints the level of each, relative to the flute.
Needs fluidsynth and sox; writes only to a temporary folder.
"""

import subprocess
import sys
import tempfile
from pathlib import Path

import mido

# Programs and the octave each plays in the songs.
PROGRAMS = {
    0: 72, 8: 72, 9: 72, 10: 72, 11: 72, 12: 72, 13: 72, 21: 72, 22: 72, 56: 72,
    68: 72, 71: 72, 72: 72, 73: 72, 74: 72, 75: 72, 79: 72,
    24: 60, 25: 60, 45: 60, 46: 60, 48: 60,
    32: 36, 33: 36, 58: 36,
}
PHRASE = [0, 2, 4, 5, 7, 7, 4, 0]


def phrase_midi(program, base):
    midi = mido.MidiFile(type=0, ticks_per_beat=480)
    track = mido.MidiTrack()
    midi.tracks.append(track)
    track.append(mido.Message("program_change", program=program, time=0))
    track.append(mido.Message("control_change", control=7, value=100, time=0))
    track.append(mido.Message("control_change", control=91, value=0, time=0))
    track.append(mido.Message("control_change", control=93, value=0, time=0))
    for step in PHRASE:
        track.append(mido.Message("note_on", note=base + step, velocity=84, time=0))
        track.append(mido.Message("note_off", note=base + step, velocity=0, time=432))
        track.append(mido.Message("note_off", note=0, velocity=0, time=48))
    return midi


def level_db(wav):
    """The RMS level, as a verse is measured (verse_levels.py): weighing in the peak level
    too overvalued struck instruments, whose verses then came out 3-4 dB quieter."""
    out = subprocess.run(["sox", str(wav), "-n", "stats"], capture_output=True, text=True,
                         check=True).stderr
    found = {}
    for line in out.splitlines():
        for key in ("RMS lev dB", "Pk lev dB"):
            if line.startswith(key):
                found[key] = float(line.split()[3])
    if len(found) != 2:
        raise RuntimeError("sox printed no levels")
    return found["RMS lev dB"]


def main():
    soundfont = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/sounds/sf2/default-GM.sf2"
    levels = {}
    with tempfile.TemporaryDirectory() as tmp:
        for program, base in PROGRAMS.items():
            mid = Path(tmp) / "p.mid"
            wav = Path(tmp) / "p.wav"
            phrase_midi(program, base).save(str(mid))
            subprocess.run(["fluidsynth", "-ni", "-q", "-F", str(wav), "-r", "44100",
                            soundfont, str(mid)], check=True, capture_output=True)
            levels[program] = level_db(wav)
    reference = levels[73]
    for program, level in levels.items():
        print(f"    {program}: {level - reference:+.1f},")
    return 0


if __name__ == "__main__":
    sys.exit(main())
