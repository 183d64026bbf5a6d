"""Turns a tune into a small band arrangement and writes it as a Standard MIDI File.

The band: a lead instrument (changing from verse to verse), a second and third voice
(harmony under the lead, or the later entries of a round), chords, a string pad for the
fuller verses, a bass line and a soft drum kit on channel 10. A song is an intro (the
tune's last phrase on a music-box sound), several verses with variations (for a short
tune, an instrumental interlude after every few verses), a key change before the last
verse, and a slowing ending on a held chord. Markers in the first track name the
sections, so the loudness of each verse can be measured (verse_levels.py).
"""

import random
import unicodedata
import zlib
from dataclasses import dataclass, field
from fractions import Fraction

import mido

from notation import Chord, parse_chords, parse_melody, pitch_in_range

TPQ = 480

# Channels (0-based; 9 is the General MIDI drum channel).
LEAD, VOICE2, VOICE3, CHORDS, PAD, BASS, DRUMS = 0, 1, 2, 3, 4, 5, 9
# A quiet instrument is played on two channels at once, the same notes at the same
# velocity: the two voices add up in phase, 6 dB louder than one.
DOUBLE = {LEAD: 6, VOICE2: 7, VOICE3: 8}
DOUBLE_DB = 6.0

# General MIDI percussion keys used here.
KICK, SIDE_STICK, CLOSED_HAT, SHAKER, TRIANGLE = 36, 37, 42, 70, 81
LOW_TOM, MID_TOM, HIGH_TOM = 45, 47, 50

# How loud each program comes out of Debian's two General MIDI soundfonts against the
# flute, in dB (RMS), as measured by calibrate_programs.py: TimGM6mb (timgm6mb-soundfont) and
# FluidR3 (fluid-soundfont-gm, the system's default-GM.sf2 where it is installed).
LEVEL_TIMGM6MB_DB = {
    0: -7.7, 8: -8.1, 9: -14.4, 10: -6.6, 11: -0.7, 12: -10.1, 13: -15.6, 21: -2.2,
    22: -1.0, 56: -2.6, 68: +0.8, 71: -0.5, 72: +0.0, 73: +0.0, 74: -0.2, 75: -1.8,
    79: +2.9, 24: -3.3, 25: -7.3, 45: -7.3, 46: -0.1, 48: +9.5, 32: -1.9, 33: -2.0,
    58: -5.3,
}
LEVEL_FLUIDR3_DB = {
    0: -10.1, 8: -5.3, 9: -11.3, 10: -5.0, 11: -9.3, 12: -5.1, 13: -17.9, 21: -5.9,
    22: -4.4, 56: -4.2, 68: -1.4, 71: +0.9, 72: -1.5, 73: +0.0, 74: -1.2, 75: -1.1,
    79: +0.3, 24: -6.4, 25: -8.8, 45: -4.2, 46: -7.3, 48: -5.6, 32: -1.7, 33: -2.0,
    58: -2.0,
}
# Every instrument change is evened out with the mean of the two, so a xylophone verse
# is as loud as a flute verse whichever soundfont plays it (within half their difference).
PROGRAM_LEVEL_DB = {p: (LEVEL_TIMGM6MB_DB[p] + LEVEL_FLUIDR3_DB[p]) / 2
                    for p in LEVEL_TIMGM6MB_DB}
# Expression (CC 11) for an instrument of the flute's level; leaves room to lift
# quieter ones. Both expression and velocity act as about 40*log10(value/127) dB.
BASE_EXPRESSION = 100
# Past this lift, expression and velocity run into their limit of 127 (a lead note of
# velocity 90 at expression 100 has about 10 dB of room): such an instrument is doubled.
MOST_SINGLE_LIFT_DB = 8.0


@dataclass
class Style:
    tempo: float                 # quarter notes per minute
    leads: list                  # GM programs of the lead, cycled verse by verse
    chord_program: int
    chord_pattern: str           # "oompah", "strum" or "arp"
    bass_program: int = 32       # acoustic bass
    voice_programs: tuple = (11, 71)   # harmony / round voices
    intro_program: int = 10      # music box
    pad_program: int = 48        # string ensemble
    volume: float = 1.0          # scales every channel volume, to even out loudness
    interlude_every: int = 0     # an instrumental interlude after every this many verses


@dataclass
class Section:
    bars: list                   # melody bars (None for an instrumental bar)
    chords: list                 # chord bars
    lead: int = None
    lead_velocity: int = 84
    transpose: int = 0
    drums: str = "full"          # "light", "full", "fill", "end"
    bass: str = "root_fifth"     # "root_fifth", "walking", "hold"
    chords_style: str = None     # None: the song's own pattern; "hold" for the last chord
    harmony: bool = False
    pad: bool = False
    canon: tuple = ()            # delays in bars of the further voices
    slowdown: float = 0.0        # tempo drop reached by the section's end (0.2 = 20 %)
    final: bool = False          # the closing bar: the lead holds the keynote
    interlude: bool = False      # no tune: the second voice plays the chords broken
    marker: str = ""             # the section's name in the file ("verse 2", ...)


class Score:
    def __init__(self, seed_text):
        self.events = {}         # channel -> list of (tick, order, message)
        self.tempo_events = []   # (tick, microseconds per beat)
        self.rng = random.Random(zlib.crc32(seed_text.encode()))
        self.velocity_gain = {}  # channel -> factor from the current program's level
        self.doubled = set()     # channels whose notes are played on their DOUBLE too
        self.markers = []        # (tick, text)

    def _add(self, channel, beat, order, msg):
        self.events.setdefault(channel, []).append((int(beat * TPQ), order, msg))

    def control(self, channel, beat, control, value):
        self._add(channel, beat, 0, mido.Message("control_change", channel=channel,
                                                 control=control, value=value))

    def program(self, channel, beat, program):
        self._add(channel, beat, 0, mido.Message("program_change", channel=channel,
                                                 program=program))
        if channel == DRUMS:
            return
        # Lift quiet instruments and lower loud ones: a second voice for the quietest,
        # expression first, and what is left above full expression through the note
        # velocities.
        lift = -PROGRAM_LEVEL_DB.get(program, 0.0)
        double = channel in DOUBLE and lift > MOST_SINGLE_LIFT_DB
        if double:
            lift -= DOUBLE_DB
            self.doubled.add(channel)
            self._add(DOUBLE[channel], beat, 0, mido.Message(
                "program_change", channel=DOUBLE[channel], program=program))
        else:
            self.doubled.discard(channel)
        expression = BASE_EXPRESSION * 10 ** (lift / 40)
        self.control(channel, beat, 11, min(127, round(expression)))
        if double:
            self.control(DOUBLE[channel], beat, 11, min(127, round(expression)))
        self.velocity_gain[channel] = max(1.0, expression / 127)

    def marker(self, beat, text):
        self.markers.append((int(beat * TPQ), text))

    def note(self, channel, beat, pitch, length, velocity):
        # A little seeded unevenness in loudness keeps the parts from sounding mechanical.
        velocity *= self.velocity_gain.get(channel, 1.0)
        v = max(1, min(127, round(velocity + self.rng.randint(-3, 3))))
        channels = (channel, DOUBLE[channel]) if channel in self.doubled else (channel,)
        for ch in channels:
            self._add(ch, beat, 2, mido.Message("note_on", channel=ch, note=pitch,
                                                velocity=v))
            self._add(ch, beat + length, 1, mido.Message("note_off", channel=ch,
                                                         note=pitch, velocity=0))

    def tempo(self, beat, bpm):
        self.tempo_events.append((int(beat * TPQ), mido.bpm2tempo(bpm)))


def _chord_at(chord_bar, offset):
    for start, chord, length in chord_bar:
        if start <= offset < start + length:
            return chord, start
    return chord_bar[-1][1], chord_bar[-1][0]


def _voicing(chord, transpose, low):
    return sorted(pitch_in_range(pc, low) for pc in chord.pitch_classes(transpose))


def _meter_grid(meter):
    """Beats per bar, the strong positions (kick, bass) and the back beats."""
    num, unit = meter
    if (num, unit) == (6, 8):
        return Fraction(3), [Fraction(0), Fraction(3, 2)], [Fraction(3, 2)]
    beats = Fraction(num * 4, unit)
    if num == 4:
        return beats, [Fraction(0), Fraction(2)], [Fraction(1), Fraction(3)]
    return beats, [Fraction(0)], [Fraction(b) for b in range(1, num)]


class Arranger:
    def __init__(self, tune, style):
        self.tune = tune
        self.style = style
        self.bar_beats, self.strong, self.back = _meter_grid(tune.meter)
        self.melody = parse_melody(tune.melody, self.bar_beats)
        self.chords = parse_chords(tune.chords, self.bar_beats)
        if len(self.melody) != len(self.chords):
            raise ValueError(f"{tune.name}: {len(self.melody)} melody bars but "
                             f"{len(self.chords)} chord bars")
        self.tonic = self.chords[0][0][1]

    # --- building the song plan -------------------------------------------------

    def plan(self, verses):
        s, tune = self.style, self.tune
        tail = self.melody[-4:]
        sections = [Section(tail, self.chords[-4:], lead=s.intro_program,
                            lead_velocity=74, drums="light", bass="hold", marker="intro")]
        key_change = verses >= 3
        for i in range(verses):
            last = i == verses - 1
            lead = s.leads[i % len(s.leads)]
            shift = 2 if (key_change and last) else 0
            if key_change and last:
                # One bar on the new key's dominant carries the ear up a whole tone.
                dominant = Chord.from_root(self.tonic.root + 7, "7")
                sections.append(Section([None], [[(Fraction(0), dominant, self.bar_beats)]],
                                        transpose=shift, drums="fill", bass="root_fifth"))
            round_verse = bool(tune.canon) and i == max(1, verses - 2)
            marker = f"verse {i + 1}"
            if round_verse:
                tonic_bars = [[(Fraction(0), self.tonic, self.bar_beats)]] * len(self.melody)
                sections.append(Section(self.melody, tonic_bars, lead=lead, canon=tune.canon,
                                        drums="full", bass="walking", pad=True,
                                        marker=marker))
            else:
                sections.append(Section(self.melody, self.chords, lead=lead, transpose=shift,
                                        drums="light" if i == 0 else "full",
                                        bass="root_fifth" if i == 0 else "walking",
                                        harmony=i > 0, pad=i >= 2, marker=marker))
            if s.interlude_every and (i + 1) % s.interlude_every == 0 and not last:
                sections.append(Section([None] * len(self.melody), self.chords,
                                        drums="light", bass="walking", pad=True,
                                        interlude=True, marker="interlude"))
        shift = 2 if key_change else 0
        sections.append(Section(self.melody[-2:], self.chords[-2:], lead=s.leads[0],
                                transpose=shift, drums="full", harmony=True, pad=True,
                                slowdown=0.2, marker="ending"))
        final_bar = [(Fraction(0), None, self.bar_beats)]
        sections.append(Section([final_bar], [[(Fraction(0), self.tonic, self.bar_beats)]],
                                lead=s.leads[0], transpose=shift, drums="end", bass="hold",
                                chords_style="hold", pad=True, final=True))
        return sections

    # --- rendering --------------------------------------------------------------

    def render(self, verses):
        s = self.style
        score = Score(self.tune.name)
        self._setup_channels(score)
        beat = Fraction(0)
        bpm = s.tempo
        score.tempo(0, bpm)
        for section in self.plan(verses):
            beat, bpm = self._render_section(score, section, beat, bpm)
        return self._to_midi(score, beat + 1)

    def _setup_channels(self, score):
        s = self.style
        # channel: (program, volume, pan, reverb)
        setup = {
            LEAD: (s.intro_program, 118, 64, 50),
            VOICE2: (s.voice_programs[0], 86, 84, 50),
            VOICE3: (s.voice_programs[1], 86, 44, 50),
            CHORDS: (s.chord_program, 84, 48, 40),
            PAD: (s.pad_program, 96, 80, 60),
            BASS: (s.bass_program, 108, 64, 20),
            DRUMS: (0, 96, 64, 30),
        }

        def mixer(ch, vol, pan, rev):
            score.control(ch, 0, 7, min(127, int(vol * s.volume)))
            score.control(ch, 0, 10, pan)
            score.control(ch, 0, 91, rev)
            score.control(ch, 0, 93, 10)

        # A doubling channel mixes like the channel it doubles; it is reset first, so
        # that the program its channel sets on it below stays.
        for ch, double in DOUBLE.items():
            score.control(double, 0, 121, 0)
            mixer(double, *setup[ch][1:])
        for ch, (prog, vol, pan, rev) in setup.items():
            score.control(ch, 0, 121, 0)                       # reset controllers
            score.program(ch, 0, prog)
            mixer(ch, vol, pan, rev)

    def _render_section(self, score, sec, start, bpm):
        s = self.style
        if sec.marker:
            score.marker(start, sec.marker)
        if sec.lead is not None:
            score.program(LEAD, start, sec.lead)
        if sec.canon:
            for ch, prog in zip((VOICE2, VOICE3), s.voice_programs):
                score.program(ch, start, prog)
        elif sec.harmony or sec.interlude:
            score.program(VOICE2, start, s.voice_programs[0])
        nbars = len(sec.bars) + (max(sec.canon) if sec.canon else 0)
        for b in range(nbars):
            bar_start = start + b * self.bar_beats
            chord_bar = sec.chords[b] if b < len(sec.chords) else \
                [(Fraction(0), self.tonic, self.bar_beats)]
            melody_bar = sec.bars[b] if b < len(sec.bars) else None
            if sec.slowdown:
                steps = int(self.bar_beats)
                for k in range(steps):
                    done = (b * steps + k + 1) / (nbars * steps)
                    score.tempo(bar_start + k, s.tempo * (1 - sec.slowdown * done))
                bpm = s.tempo * (1 - sec.slowdown)
            if melody_bar:
                self._lead_bar(score, sec, bar_start, melody_bar, chord_bar)
            if sec.interlude:
                self._interlude_bar(score, sec, bar_start, chord_bar, b)
            for n, delay in enumerate(sec.canon):
                src = b - delay
                if 0 <= src < len(sec.bars):
                    self._melody_notes(score, (VOICE2, VOICE3)[n], bar_start, sec.bars[src],
                                       self.tune.key + sec.transpose, 70)
            self._chord_bar(score, sec, bar_start, chord_bar)
            self._bass_bar(score, sec, bar_start, chord_bar)
            self._drum_bar(score, sec, bar_start, last_bar=b == nbars - 1)
        return start + nbars * self.bar_beats, bpm

    def _melody_notes(self, score, channel, bar_start, bar, transpose, velocity):
        for offset, pitch, length in bar:
            if pitch is None:
                continue
            accent = 6 if offset == 0 else 0
            score.note(channel, bar_start + offset, pitch + 12 + transpose,
                       length * Fraction(9, 10), velocity + accent)

    def _lead_bar(self, score, sec, bar_start, bar, chord_bar):
        if sec.final:
            # The tune's own last note (its keynote), held for the whole bar; a closing
            # rest does not count.
            last = next(p for bar in reversed(self.melody) for _, p, _ in reversed(bar)
                        if p is not None)
            score.note(LEAD, bar_start, last + 12 + self.tune.key + sec.transpose,
                       self.bar_beats, 80)
            return
        self._melody_notes(score, LEAD, bar_start, bar, self.tune.key + sec.transpose,
                           sec.lead_velocity)
        if not sec.harmony:
            return
        # Under each melody note, the nearest chord tone at least a minor third lower.
        for offset, pitch, length in bar:
            if pitch is None:
                continue
            chord, _ = _chord_at(chord_bar, offset)
            top = pitch + 12 + self.tune.key + sec.transpose - 3
            pcs = chord.pitch_classes(self.tune.key + sec.transpose)
            below = max(top - ((top - pc) % 12) for pc in pcs)
            score.note(VOICE2, bar_start + offset, below, length * Fraction(9, 10), 58)

    def _interlude_bar(self, score, sec, bar_start, chord_bar, bar):
        """The second voice climbs and falls through the chord tones in quarters, a tune
        of its own over the verse's chords; the bar of the tune's end holds its note."""
        t = self.tune.key + sec.transpose
        beats = int(self.bar_beats)
        if self.tune.meter == (6, 8):
            beats = 2
        step = self.bar_beats / beats
        last = bar == len(sec.bars) - 1
        for k in range(beats):
            offset = k * step
            chord, _ = _chord_at(chord_bar, offset)
            tones = _voicing(chord, t, 67)
            tones = tones + [tones[0] + 12]
            climb = (bar * beats + k) % (2 * len(tones) - 2)
            index = climb if climb < len(tones) else 2 * len(tones) - 2 - climb
            length = self.bar_beats if last else step
            score.note(VOICE2, bar_start + offset, tones[index], length * Fraction(9, 10),
                       72 if k == 0 else 64)
            if last:
                break

    def _chord_bar(self, score, sec, bar_start, chord_bar):
        t = self.tune.key + sec.transpose
        pattern = sec.chords_style or self.style.chord_pattern
        for start, chord, length in chord_bar:
            notes = _voicing(chord, t, 55)
            at = bar_start + start
            if pattern == "hold":
                for p in notes:
                    score.note(CHORDS, at, p, length, 56)
            elif pattern == "oompah":
                for back in self.back:
                    if start <= back < start + length:
                        for p in notes:
                            score.note(CHORDS, bar_start + back, p, Fraction(2, 5), 52)
            elif pattern == "strum":
                step = Fraction(3, 2) if self.tune.meter == (6, 8) else Fraction(1)
                pos = Fraction(0)
                while pos < length:
                    vel = 56 if (start + pos) in self.strong else 46
                    for k, p in enumerate(notes):  # a quick downward strum
                        score.note(CHORDS, at + pos + Fraction(k, 48), p,
                                   step * Fraction(4, 5), vel)
                    pos += step
            else:  # "arp": broken chord in eighths, up and down
                cycle = notes + [notes[0] + 12] + notes[1:][::-1]
                pos, k = Fraction(0), 0
                while pos < length:
                    score.note(CHORDS, at + pos, cycle[k % len(cycle)], Fraction(1, 2), 48)
                    pos += Fraction(1, 2)
                    k += 1
            if sec.pad:
                for p in _voicing(chord, t, 60):
                    score.note(PAD, at, p, length, 44)

    def _bass_bar(self, score, sec, bar_start, chord_bar):
        t = self.tune.key + sec.transpose
        if sec.bass == "hold":
            for start, chord, length in chord_bar:
                score.note(BASS, bar_start + start, pitch_in_range(chord.root_pc(t), 36),
                           length * Fraction(9, 10), 74)
            return
        grid = self.strong
        if sec.bass == "walking" and self.tune.meter != (6, 8):
            grid = [Fraction(b) for b in range(int(self.bar_beats))]
        gap = grid[1] - grid[0] if len(grid) > 1 else self.bar_beats
        for pos in grid:
            chord, chord_start = _chord_at(chord_bar, pos)
            root = pitch_in_range(chord.root_pc(t), 36)
            fifth = pitch_in_range(chord.fifth_pc(t), 36)
            if pos == chord_start:
                pitch = root
            elif sec.bass == "walking" and (pos - chord_start) % 2 == 1:
                third = pitch_in_range(chord.pitch_classes(t)[1], 36)
                pitch = third if (pos - chord_start) == 1 else root + 12
                pitch = pitch if pitch <= 55 else pitch - 12
            else:
                pitch = fifth
            score.note(BASS, bar_start + pos, pitch, gap * Fraction(4, 5),
                       76 if pos == 0 else 66)

    def _drum_bar(self, score, sec, bar_start, last_bar):
        if sec.drums == "end":
            score.note(DRUMS, bar_start, KICK, Fraction(1, 2), 56)
            score.note(DRUMS, bar_start, TRIANGLE, Fraction(2), 64)
            return
        if sec.drums == "fill":
            score.note(DRUMS, bar_start, KICK, Fraction(1, 2), 56)
            toms = [HIGH_TOM, HIGH_TOM, MID_TOM, MID_TOM, LOW_TOM, LOW_TOM]
            first = self.bar_beats - Fraction(len(toms), 2)
            for k, tom in enumerate(toms):
                score.note(DRUMS, bar_start + first + Fraction(k, 2), tom,
                           Fraction(1, 2), 40 + 3 * k)
            return
        eighths = int(self.bar_beats * 2)
        for k in range(eighths):
            pos = Fraction(k, 2)
            on_beat = k % 2 == 0
            if sec.drums == "light":
                score.note(DRUMS, bar_start + pos, SHAKER, Fraction(1, 2), 38 if on_beat else 28)
            else:
                score.note(DRUMS, bar_start + pos, CLOSED_HAT, Fraction(1, 2),
                           40 if on_beat else 30)
        for pos in self.strong:
            score.note(DRUMS, bar_start + pos, KICK, Fraction(1, 2),
                       58 if sec.drums == "full" else 48)
        if sec.drums == "full":
            for pos in self.back:
                score.note(DRUMS, bar_start + pos, SIDE_STICK, Fraction(1, 2), 46)

    # --- output -----------------------------------------------------------------

    def _to_midi(self, score, end_beat):
        midi = mido.MidiFile(type=1, ticks_per_beat=TPQ)
        num, unit = self.tune.meter
        conductor = [
            (0, 0, mido.MetaMessage("track_name", name=_ascii(self.tune.title))),
            (0, 0, mido.MetaMessage("copyright", text="Traditional melody, public domain; "
                                                      "arranged for Pinxel")),
            (0, 0, mido.MetaMessage("time_signature", numerator=num, denominator=unit)),
        ]
        conductor += [(tick, 1, mido.MetaMessage("set_tempo", tempo=tempo))
                      for tick, tempo in score.tempo_events]
        conductor += [(tick, 2, mido.MetaMessage("marker", text=text))
                      for tick, text in score.markers]
        end_tick = int(end_beat * TPQ)
        midi.tracks.append(_track(conductor, end_tick))
        names = {LEAD: "Lead", VOICE2: "Second voice", VOICE3: "Third voice",
                 CHORDS: "Chords", PAD: "Strings", BASS: "Bass", DRUMS: "Drums",
                 DOUBLE[LEAD]: "Lead doubled", DOUBLE[VOICE2]: "Second voice doubled",
                 DOUBLE[VOICE3]: "Third voice doubled"}
        for ch in sorted(score.events):
            if not any(m.type == "note_on" for _, _, m in score.events[ch]):
                continue
            events = [(0, -1, mido.MetaMessage("track_name", name=names[ch]))]
            midi.tracks.append(_track(events + score.events[ch], end_tick))
        return midi


def _ascii(text):
    """MIDI text events have no agreed character set: keep the letters, drop the accents."""
    return unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode()


def _track(events, end_tick):
    track = mido.MidiTrack()
    now = 0
    for tick, _, msg in sorted(events, key=lambda e: (e[0], e[1])):
        track.append(msg.copy(time=tick - now))
        now = tick
    track.append(mido.MetaMessage("end_of_track", time=max(0, end_tick - now)))
    return track
