#!/usr/bin/python3
"""Arranges the traditional tunes and writes one Standard MIDI File (format 1) per song.

Usage: make_songs.py OUTPUT_FOLDER

Each song gets as many verses as fit in about 1.5 minutes (never under 65 s or over
112 s, well inside the 55-150 s the media checks allow). Everything is fixed in the code
and seeded by the song's name, so every run writes the same bytes. Each style's volume
evens out the song's loudness: rendered with the General MIDI soundfont, every song
comes out at about -38 dB RMS (check_media.sh prints the figures).
"""

import sys
from pathlib import Path

from arrange import Arranger, Style
from tunes import TUNES

# General MIDI programs (0-based). The two soundfonts disagree on the level of the
# vibraphone and the marimba by 5-9 dB (arrange.LEVEL_*): where a verse they led came out
# too quiet with one of them, another instrument leads it.
PIANO, E_PIANO, CELESTA, GLOCKENSPIEL, MUSIC_BOX, VIBRAPHONE, MARIMBA, XYLOPHONE = \
    0, 4, 8, 9, 10, 11, 12, 13
ACCORDION, HARMONICA, NYLON_GUITAR, STEEL_GUITAR = 21, 22, 24, 25
ACOUSTIC_BASS, FINGERED_BASS = 32, 33
PIZZICATO, HARP, STRINGS = 45, 46, 48
TRUMPET, TUBA, OBOE, CLARINET, FLUTE, RECORDER, PAN_FLUTE, OCARINA = \
    56, 58, 68, 71, 73, 74, 75, 79

STYLES = {
    "twinkle_twinkle": Style(tempo=100, leads=[GLOCKENSPIEL, FLUTE, CELESTA],
                             chord_program=NYLON_GUITAR, chord_pattern="arp",
                             voice_programs=(CELESTA, FLUTE), volume=1.047),
    "frere_jacques": Style(tempo=112, leads=[CLARINET, XYLOPHONE, FLUTE],
                           chord_program=ACCORDION, chord_pattern="oompah",
                           bass_program=TUBA, voice_programs=(FLUTE, XYLOPHONE), volume=1.03),
    "old_macdonald": Style(tempo=126, leads=[XYLOPHONE, HARMONICA, CLARINET],
                           chord_program=STEEL_GUITAR, chord_pattern="strum",
                           voice_programs=(OCARINA, FLUTE), volume=1.05),
    "mary_lamb": Style(tempo=112, leads=[PIANO, RECORDER, MARIMBA],
                       chord_program=HARP, chord_pattern="arp",
                       bass_program=FINGERED_BASS, voice_programs=(VIBRAPHONE, FLUTE),
                       volume=1.0),
    "london_bridge": Style(tempo=116, leads=[FLUTE, GLOCKENSPIEL, OBOE],
                           chord_program=PIZZICATO, chord_pattern="oompah",
                           voice_programs=(CLARINET, FLUTE), volume=1.0),
    "row_your_boat": Style(tempo=104, leads=[FLUTE, CLARINET, OCARINA],
                           chord_program=HARP, chord_pattern="arp",
                           voice_programs=(CLARINET, GLOCKENSPIEL), volume=0.959),
    "alle_meine_entchen": Style(tempo=108, leads=[CLARINET, XYLOPHONE, ACCORDION],
                                chord_program=ACCORDION, chord_pattern="oompah",
                                bass_program=TUBA, voice_programs=(FLUTE, OBOE), volume=1.0),
    "this_old_man": Style(tempo=116, leads=[XYLOPHONE, PIANO, PAN_FLUTE],
                          chord_program=NYLON_GUITAR, chord_pattern="strum",
                          voice_programs=(VIBRAPHONE, FLUTE), volume=1.0),
    "yankee_doodle": Style(tempo=124, leads=[FLUTE, XYLOPHONE, TRUMPET],
                           chord_program=ACCORDION, chord_pattern="oompah",
                           bass_program=TUBA, voice_programs=(CLARINET, FLUTE), volume=1.0),
    # Czech children's songs.
    "skakal_pes": Style(tempo=112, leads=[FLUTE, XYLOPHONE, CLARINET],
                        chord_program=NYLON_GUITAR, chord_pattern="strum",
                        voice_programs=(OCARINA, FLUTE), volume=1.011),
    "pec_nam_spadla": Style(tempo=116, leads=[CLARINET, GLOCKENSPIEL, ACCORDION],
                            chord_program=ACCORDION, chord_pattern="oompah",
                            bass_program=TUBA, voice_programs=(FLUTE, OBOE), volume=1.0),
    "kocka_leze_dirou": Style(tempo=104, leads=[XYLOPHONE, FLUTE, RECORDER],
                              chord_program=HARP, chord_pattern="arp",
                              voice_programs=(VIBRAPHONE, FLUTE), volume=0.968),
    "prsi_prsi": Style(tempo=120, leads=[RECORDER, VIBRAPHONE, OBOE],
                       chord_program=PIZZICATO, chord_pattern="oompah",
                       voice_programs=(CLARINET, FLUTE), volume=0.943),
    "bezi_liska": Style(tempo=124, leads=[XYLOPHONE, FLUTE, HARMONICA],
                        chord_program=STEEL_GUITAR, chord_pattern="strum",
                        voice_programs=(OCARINA, CLARINET), volume=1.0),
    "travicka_zelena": Style(tempo=108, leads=[FLUTE, CELESTA, CLARINET],
                             chord_program=HARP, chord_pattern="arp",
                             voice_programs=(VIBRAPHONE, FLUTE), volume=1.019),
    "holka_modrooka": Style(tempo=104, leads=[OBOE, GLOCKENSPIEL, FLUTE],
                            chord_program=NYLON_GUITAR, chord_pattern="arp",
                            bass_program=FINGERED_BASS, voice_programs=(CLARINET, FLUTE),
                            volume=0.954),
    "kdyby_byl_bavorov": Style(tempo=112, leads=[CLARINET, MARIMBA, PAN_FLUTE],
                               chord_program=ACCORDION, chord_pattern="oompah",
                               bass_program=TUBA, voice_programs=(FLUTE, OBOE), volume=1.053),
    # A short verse: an interlude after every second one, so it is heard six times,
    # not eleven.
    "ovcaci_ctveraci": Style(tempo=100, leads=[PAN_FLUTE, XYLOPHONE, FLUTE],
                             chord_program=ACCORDION, chord_pattern="oompah",
                             bass_program=TUBA, voice_programs=(CLARINET, FLUTE), volume=0.959,
                             interlude_every=2),
    "zajicek_ve_sve_jamce": Style(tempo=100, leads=[GLOCKENSPIEL, FLUTE, MARIMBA],
                                  chord_program=PIZZICATO, chord_pattern="oompah",
                                  voice_programs=(CLARINET, FLUTE), volume=0.986),
}

LONGEST_S = 112.0
SHORTEST_S = 65.0


def fit(arranger):
    """The arrangement with the most verses that still ends within LONGEST_S."""
    best = None
    for verses in range(2, 12):
        midi = arranger.render(verses)
        if midi.length > LONGEST_S:
            break
        best = midi
    if best is None or best.length < SHORTEST_S:
        raise ValueError(f"{arranger.tune.name}: cannot fit between {SHORTEST_S} and "
                         f"{LONGEST_S} seconds")
    return best


def main():
    if len(sys.argv) != 2:
        print("usage: make_songs.py OUTPUT_FOLDER", file=sys.stderr)
        return 2
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for tune in TUNES:
        midi = fit(Arranger(tune, STYLES[tune.name]))
        midi.save(str(out / f"{tune.name}.mid"))
        print(f"{tune.name}.mid: {len(midi.tracks)} tracks, {midi.length:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
