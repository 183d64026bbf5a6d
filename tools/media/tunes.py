"""Traditional children's tunes in the public domain, written out note by note.

The first group are tunes known all over Europe; the second are Czech children's songs
(folk tunes). Chords are our own plain harmonisation.

Where each melody was checked is named above it. Most of these tunes are sung the same
way in every songbook; where a check rests on memory of a well-known published version
rather than on a page read while writing this file, the comment says so plainly. One
page was read: the teaching sheet "Výběr písní pro klavírní improvizaci" (Rysánková,
Faculty of Education, Masaryk University), which gives the words split into sung
syllables, the range and the chords, but no rhythm, of Ovčáci, čtveráci, Skákal pes,
Běží liška k Táboru and Pec nám spadla.

Melodies are written in C (Old MacDonald in G) around middle C; `key` moves the whole
song to the key it is played in. Meter is (beats per bar, beat unit) as in a time
signature; 6/8 bars hold three quarter-note beats. `canon` lists the entry delays, in
bars, of the further voices for the tunes that are sung as rounds.
"""

from dataclasses import dataclass


@dataclass(frozen=True)
class Tune:
    name: str          # ASCII file stem
    title: str
    meter: tuple
    key: int           # semitones from the written key
    melody: str
    chords: str
    canon: tuple = ()


TUNES = [
    # The French tune "Ah! vous dirai-je, maman" as Mozart took it for the theme of his
    # variations K. 265; checked from memory of that score.
    Tune(
        name="twinkle_twinkle",
        title="Twinkle, Twinkle, Little Star (Ah! vous dirai-je, maman)",
        meter=(4, 4), key=2,
        melody="""
            C4 C4 G4 G4 | A4 A4 G4:2 | F4 F4 E4 E4 | D4 D4 C4:2 |
            G4 G4 F4 F4 | E4 E4 D4:2 | G4 G4 F4 F4 | E4 E4 D4:2 |
            C4 C4 G4 G4 | A4 A4 G4:2 | F4 F4 E4 E4 | D4 D4 C4:2 |""",
        chords="""
            C | F C | F C | G C |
            C F | C G | C F | C G |
            C | F C | F C | G C |"""),
    # The round as printed in French and German school songbooks; from memory of that
    # common version.
    Tune(
        name="frere_jacques",
        title="Frere Jacques (Bruder Jakob)",
        meter=(4, 4), key=5,
        melody="""
            C4 D4 E4 C4 | C4 D4 E4 C4 | E4 F4 G4:2 | E4 F4 G4:2 |
            G4:0.5 A4:0.5 G4:0.5 F4:0.5 E4 C4 | G4:0.5 A4:0.5 G4:0.5 F4:0.5 E4 C4 |
            C4 G3 C4:2 | C4 G3 C4:2 |""",
        chords="""
            C | C | C | C |
            C | C | C | C |""",
        canon=(2, 4)),
    # The refrain form of English-language children's songbooks ("E-I-E-I-O" on B A A G),
    # with the "here a moo, there a moo" bars; from memory of that common version.
    Tune(
        name="old_macdonald",
        title="Old MacDonald Had a Farm",
        meter=(4, 4), key=0,
        melody="""
            G4 G4 G4 D4 | E4 E4 D4:2 | B4 B4 A4 A4 | G4:3 D4 |
            G4 G4 G4 D4 | E4 E4 D4:2 | B4 B4 A4 A4 | G4:3 D4:0.5 D4:0.5 |
            G4 G4 G4 D4:0.5 D4:0.5 | G4 G4 G4:2 |
            G4:0.5 G4:0.5 G4 G4:0.5 G4:0.5 G4 | G4:0.5 G4:0.5 G4:0.5 G4:0.5 G4 G4 |
            G4 G4 G4 D4 | E4 E4 D4:2 | B4 B4 A4 A4 | G4:4 |""",
        chords="""
            G | C G | G D | G |
            G | C G | G D | G |
            G | G | G | G |
            G | C G | G D | G |"""),
    # Lowell Mason's tune as printed in American children's songbooks; from memory.
    Tune(
        name="mary_lamb",
        title="Mary Had a Little Lamb",
        meter=(4, 4), key=0,
        melody="""
            E4 D4 C4 D4 | E4 E4 E4:2 | D4 D4 D4:2 | E4 G4 G4:2 |
            E4 D4 C4 D4 | E4 E4 E4 E4 | D4 D4 E4 D4 | C4:4 |""",
        chords="""
            C | C | G | C |
            C | C | G | C |"""),
    # The nursery-rhyme tune as in English children's songbooks; from memory.
    Tune(
        name="london_bridge",
        title="London Bridge Is Falling Down",
        meter=(4, 4), key=-2,
        melody="""
            G4:1.5 A4:0.5 G4 F4 | E4 F4 G4:2 | D4 E4 F4:2 | E4 F4 G4:2 |
            G4:1.5 A4:0.5 G4 F4 | E4 F4 G4:2 | D4:2 G4:2 | E4 C4:3 |""",
        chords="""
            C | C | G7 | C |
            C | C | G7 | C |"""),
    # The round in 6/8 as in English children's songbooks (Eliphalet Oram Lyte's 1881 form);
    # from memory of that common version.
    Tune(
        name="row_your_boat",
        title="Row, Row, Row Your Boat",
        meter=(6, 8), key=0,
        melody="""
            C4:1.5 C4:1.5 | C4 D4:0.5 E4:1.5 | E4 D4:0.5 E4 F4:0.5 | G4:3 |
            C5:0.5 C5:0.5 C5:0.5 G4:0.5 G4:0.5 G4:0.5 |
            E4:0.5 E4:0.5 E4:0.5 C4:0.5 C4:0.5 C4:0.5 |
            G4 F4:0.5 E4 D4:0.5 | C4:3 |""",
        chords="""
            C | C | C | C |
            C | C | G7 | C |""",
        canon=(2, 4)),
    # The German children's song as in German school songbooks; from memory.
    Tune(
        name="alle_meine_entchen",
        title="Alle meine Entchen",
        meter=(4, 4), key=-3,
        melody="""
            C4 D4 E4 F4 | G4:2 G4:2 | A4 A4 A4 A4 | G4:4 |
            A4 A4 A4 A4 | G4:4 | F4 F4 F4 F4 | E4:2 E4:2 |
            D4 D4 D4 D4 | C4:4 |""",
        chords="""
            C | C | F | C |
            F | C | G7 | C |
            G7 | C |"""),
    # The counting song as in English children's songbooks; from memory.
    Tune(
        name="this_old_man",
        title="This Old Man",
        meter=(4, 4), key=3,
        melody="""
            G4 E4 G4:2 | G4 E4 G4:2 | A4 G4 F4 E4 | D4 E4 F4 E4:0.5 F4:0.5 |
            G4 C4 C4:0.5 C4:0.5 C4 | C4:0.5 D4:0.5 E4:0.5 F4:0.5 G4:2 |
            G4 D4 D4 F4 | E4 D4 C4:2 |""",
        chords="""
            C | C | F | G7 |
            C | C | G7 | C |"""),
    # Verse and chorus as in American songbooks; from memory of that common version.
    Tune(
        name="yankee_doodle",
        title="Yankee Doodle",
        meter=(4, 4), key=2,
        melody="""
            C4 C4 D4 E4 | C4 E4 D4 G3 | C4 C4 D4 E4 | C4:2 B3:2 |
            C4 C4 D4 E4 | F4 E4 D4 C4 | B3 G3 A3 B3 | C4:2 C4:2 |
            A4 B4 A4 G4 | A4 B4 C5:2 | G4 A4 G4 F4 | E4:2 G4:2 |
            A4 B4 A4 G4 | A4 B4 C5 A4 | G4 C5 B4 D5 | C5:2 C5:2 |""",
        chords="""
            C | C G | C | C G |
            C | F G | G | C |
            F | C | G7 | C |
            F | F | G7 | C |"""),

    # --- Czech children's songs -------------------------------------------------------
    # Syllables, range (e1-h1) and chords as on the Masaryk University sheet named above;
    # the notes from memory of the school-songbook version ("Skákal pes přes oves").
    Tune(
        name="skakal_pes",
        title="Skákal pes",
        meter=(4, 4), key=2,
        melody="""
            G4 G4 E4:2 | G4 G4 E4:2 | G4 G4 A4 G4 | G4:2 F4:2 |
            F4 F4 D4:2 | F4 F4 D4:2 | F4 F4 G4 F4 | F4:2 E4:2 |""",
        chords="""
            C | C | C | G7 |
            G7 | G7 | G7 | G7 C |"""),
    # Syllables, range (e1-h1) and chords as on the Masaryk University sheet named above;
    # the notes from memory of the school-songbook version.
    Tune(
        name="pec_nam_spadla",
        title="Pec nám spadla",
        meter=(4, 4), key=0,
        melody="""
            G4 E4 E4 E4 | G4 E4 E4 E4 | G4 G4 A4 G4 | G4 F4 F4:2 |
            F4 D4 D4 D4 | F4 D4 D4 D4 | F4 F4 G4 F4 | F4 E4 E4:2 |""",
        chords="""
            C | C | C | G7 |
            G7 | G7 | G7 | C |"""),
    # The common school-songbook version (the tune of the "Mantovana" family); from memory.
    Tune(
        name="kocka_leze_dirou",
        title="Kočka leze dírou",
        meter=(2, 4), key=5,
        melody="""
            C4:0.5 D4:0.5 E4:0.5 F4:0.5 | G4 G4 | A4 A4 | G4:2 | A4 A4 | G4:2 |
            F4:0.5 F4:0.5 F4:0.5 F4:0.5 | E4 E4 | D4 D4 | G4:2 |
            F4:0.5 F4:0.5 F4:0.5 F4:0.5 | E4 E4 | D4 D4 | C4:2 |""",
        chords="""
            C | C | F | C | F | C |
            G7 | C | G7 | C |
            G7 | C | G7 | C |"""),
    # The common school-songbook version ("Prší, prší, jen se leje"); from memory.
    Tune(
        name="prsi_prsi",
        title="Prší, prší",
        meter=(4, 4), key=-3,
        melody="""
            G4 G4 A4 G4 | G4 G4 A4 G4 | G4 G4 A4 G4 | G4 G4 A4 G4 |
            F4 F4 F4 F4 | E4 E4 E4:2 | D4 D4 G4 G4 | C4 C4 C4:2 |""",
        chords="""
            C | C | C | C |
            F | C | G7 | C |"""),
    # Syllables, range (d1-a1) and chords as on the Masaryk University sheet named above;
    # the notes from memory of the school-songbook version.
    Tune(
        name="bezi_liska",
        title="Běží liška k Táboru",
        meter=(4, 4), key=2,
        melody="""
            C4 E4 C4 E4 | G4:2 G4 G4 | C4 E4 C4 E4 | D4:2 D4 D4 |
            C4 E4 G4 E4 | D4 D4 E4:2 | C4 E4 G4 E4 | D4 D4 C4:2 |""",
        chords="""
            C | C | C | G7 |
            C | G7 C | C | G7 C |"""),
    # The common school-songbook version; from memory.
    Tune(
        name="travicka_zelena",
        title="Travička zelená",
        meter=(4, 4), key=5,
        melody="""
            E4 E4 F4:2 | G4 G4 E4:2 | F4 F4 D4 D4 | G4 G4 E4 E4 |
            E4 E4 F4:2 | G4 G4 E4:2 | F4 F4 D4 D4 | C4 E4 C4:2 |
            F4 F4 D4 D4 | G4 G4 E4 E4 | F4 F4 D4 D4 | G4 G4 E4 E4 |
            E4 E4 F4:2 | G4 G4 E4:2 | F4 F4 D4 D4 | C4 E4 C4:2 |""",
        chords="""
            C F | C | G7 | C |
            C F | C | G7 | C |
            G7 | C | G7 | C |
            C F | C | G7 | C |"""),
    # The common school-songbook version; from memory.
    Tune(
        name="holka_modrooka",
        title="Holka modrooká",
        meter=(4, 4), key=-2,
        melody="""
            G4:2 A4:2 | G4 G4 E4 G4 | F4 F4 D4 F4 | G4 G4 E4 F4 |
            G4:2 A4:2 | G4 G4 E4 G4 | F4 F4 D4 F4 | E4:4 |
            F4 F4 D4 F4 | G4 G4 E4 G4 | F4 F4 D4 F4 | G4 G4 E4 F4 |
            G4:2 A4:2 | G4 G4 E4 G4 | F4 F4 D4 F4 | E4:4 |""",
        chords="""
            C F | C | G7 | C G7 |
            C F | C | G7 | C |
            G7 | C | G7 | C G7 |
            C F | C | G7 | C |"""),
    # The common school-songbook version; from memory.
    Tune(
        name="kdyby_byl_bavorov",
        title="Kdyby byl Bavorov",
        meter=(4, 4), key=3,
        melody="""
            E4 E4 E4:2 | G4 A4 G4:2 | G4 F4 D4 F4 | E4:4 |
            E4 E4 E4:2 | G4 A4 G4:2 | G4 F4 D4 F4 | E4:4 |
            A4 A4 A4 A4 | A4 G4 G4:2 | G4:1.5 A4:0.5 G4 F4 | F4 E4 E4:2 |
            E4 E4 E4:2 | G4 A4 G4:2 | G4 F4 D4 F4 | E4:4 |""",
        chords="""
            C | C | G7 | C |
            C | C | G7 | C |
            F | F C | G7 | G7 C |
            C | C | G7 | C |"""),
    # Syllables ("O-včá-ci, čtve-rá-ci, vy jste na-ši vič-ku i tu čo-čo-vič-ku vy-pá-sli"),
    # range (d1-a1) and chords as on the Masaryk University sheet named above. The rhythm
    # of the opening is the published one as remembered from school songbooks (not read
    # here): "O-včá-ci" and "čtve-rá-ci" each in three even quarters and a rest, so the
    # long "čá" and "rá" fall on full beats; the rest of the verse in eighths as sung.
    Tune(
        name="ovcaci_ctveraci",
        title="Ovčáci, čtveráci",
        meter=(2, 4), key=2,
        melody="""
            C4 E4 | G4 R | C4 E4 | G4 R |
            E4:0.5 E4:0.5 D4:0.5 E4:0.5 | F4 D4 |
            E4:0.5 E4:0.5 D4:0.5 E4:0.5 | F4 D4 | E4 D4 | C4:2 |""",
        chords="""
            C | C | C | C |
            C | G7 |
            C | G7 | C G7 | C |"""),
    # The Czech words to an old German folk tune ("Häschen in der Grube"), as in German
    # school songbooks; from memory.
    Tune(
        name="zajicek_ve_sve_jamce",
        title="Zajíček ve své jamce",
        meter=(2, 4), key=0,
        melody="""
            C4:0.5 D4:0.5 E4:0.5 F4:0.5 | G4 G4 |
            A4:0.5 F4:0.5 C5:0.5 A4:0.5 | G4 R | A4:0.5 F4:0.5 C5:0.5 A4:0.5 | G4 R |
            G4:0.5 F4:0.5 F4:0.5 F4:0.5 | F4:0.5 E4:0.5 E4 |
            E4:0.5 D4:0.5 E4:0.5 D4:0.5 | C4:0.5 E4:0.5 G4 |
            G4:0.5 G4:0.5 C5 | G4:0.5 G4:0.5 C5 | G4 G4 | C4 R |""",
        chords="""
            C | C | F | C | F | C |
            G7 | G7 C |
            G7 | C |
            C | C | G7 | C |"""),
]
