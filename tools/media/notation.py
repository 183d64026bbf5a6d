"""A tiny text notation for melodies and chord charts, checked bar by bar.

Melody: tokens separated by spaces, bars separated by "|". A token is a pitch with
octave ("C4", "F#4", "Bb3") or "R" for a rest, optionally followed by ":" and a length
in beats (quarter notes): "G4:2", "A4:0.5", "R:1.5". Without a length a token lasts one
beat. Every bar must add up to exactly the bar's length, which catches typing slips.

Chords: one or more chord symbols per bar ("C", "Am", "G7", "F#m7"), bars separated by
"|"; several chords share their bar equally.
"""

from fractions import Fraction

_PITCH_CLASS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

_CHORD_QUALITIES = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "7": (0, 4, 7, 10),
    "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11),
    "6": (0, 4, 7, 9),
    "dim": (0, 3, 6),
}


def parse_pitch(token):
    """'C4' -> 60, 'Bb3' -> 58, 'F#4' -> 66."""
    letter = token[0].upper()
    if letter not in _PITCH_CLASS:
        raise ValueError(f"not a note name: {token!r}")
    i, accidental = 1, 0
    while i < len(token) and token[i] in "#b":
        accidental += 1 if token[i] == "#" else -1
        i += 1
    octave = int(token[i:])
    return 12 * (octave + 1) + _PITCH_CLASS[letter] + accidental


def parse_melody(text, bar_beats):
    """Returns a list of bars; each bar is a list of (offset, pitch or None, length)."""
    bars = []
    for bar_text in text.split("|"):
        tokens = bar_text.split()
        if not tokens:
            continue
        notes, t = [], Fraction(0)
        for token in tokens:
            name, _, length = token.partition(":")
            dur = Fraction(length) if length else Fraction(1)
            pitch = None if name == "R" else parse_pitch(name)
            notes.append((t, pitch, dur))
            t += dur
        if t != bar_beats:
            raise ValueError(f"bar {len(bars) + 1} lasts {t} beats, not {bar_beats}: "
                             f"{bar_text.strip()!r}")
        bars.append(notes)
    return bars


class Chord:
    def __init__(self, symbol):
        letter = symbol[0].upper()
        if letter not in _PITCH_CLASS:
            raise ValueError(f"not a chord: {symbol!r}")
        i, root = 1, _PITCH_CLASS[letter]
        while i < len(symbol) and symbol[i] in "#b":
            root += 1 if symbol[i] == "#" else -1
            i += 1
        quality = symbol[i:]
        if quality not in _CHORD_QUALITIES:
            raise ValueError(f"unknown chord quality in {symbol!r}")
        self.symbol = symbol
        self.root = root % 12
        self.intervals = _CHORD_QUALITIES[quality]

    @classmethod
    def from_root(cls, root_pc, quality=""):
        chord = cls("C" + quality)
        chord.root = root_pc % 12
        return chord

    def pitch_classes(self, transpose=0):
        return [(self.root + transpose + iv) % 12 for iv in self.intervals]

    def root_pc(self, transpose=0):
        return (self.root + transpose) % 12

    def fifth_pc(self, transpose=0):
        fifth = next((iv for iv in self.intervals if iv in (6, 7, 8)), 7)
        return (self.root + transpose + fifth) % 12


def parse_chords(text, bar_beats):
    """Returns a list of bars; each bar is a list of (offset, Chord, length)."""
    bars = []
    for bar_text in text.split("|"):
        symbols = bar_text.split()
        if not symbols:
            continue
        share = Fraction(bar_beats) / len(symbols)
        bars.append([(share * i, Chord(s), share) for i, s in enumerate(symbols)])
    return bars


def pitch_in_range(pc, low):
    """The pitch of pitch class pc in the octave starting at low."""
    return low + (pc - low) % 12
