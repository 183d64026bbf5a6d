#!/usr/bin/python3
"""Checks Standard MIDI Files the way a player would trip over them.

Usage: check_midi.py FILE.mid...

For each file: it parses; it is format 1 with several tracks; it has a drum part on
channel 10; every note that starts also ends, and no note starts again on a key that is
still sounding on its channel (a stuck or cut note); it lasts 55 to 150 seconds.
Prints one line per file and exits 1 if any file fails.
"""

import sys

import mido


def problems_of(path):
    try:
        midi = mido.MidiFile(path)
    except (OSError, ValueError, EOFError) as error:
        return [f"does not parse: {type(error).__name__} {error}".rstrip()]
    found = []
    if midi.type != 1 or len(midi.tracks) < 4:
        found.append(f"format {midi.type} with {len(midi.tracks)} tracks")
    channels = set()
    for track in midi.tracks:
        sounding = {}
        for msg in track:
            if msg.type == "note_on" and msg.velocity > 0:
                key = (msg.channel, msg.note)
                channels.add(msg.channel)
                if sounding.get(key):
                    found.append(f"note {msg.note} restarted while sounding in '{track.name}'")
                sounding[key] = True
            elif msg.type in ("note_on", "note_off"):
                sounding[(msg.channel, msg.note)] = False
        stuck = [note for (_, note), on in sounding.items() if on]
        if stuck:
            found.append(f"notes {stuck} never end in '{track.name}'")
    if 9 not in channels:
        found.append("no drum part on channel 10")
    if not 55 <= midi.length <= 150:
        found.append(f"lasts {midi.length:.1f} s")
    return found


def main():
    failed = False
    for path in sys.argv[1:]:
        found = problems_of(path)
        failed = failed or bool(found)
        print(f"{path}: " + ("; ".join(found) if found else "ok"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
