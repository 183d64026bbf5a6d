#!/bin/sh
# Measures every file in a media folder, the way a listener would notice faults:
# each song is rendered with FluidSynth and each General MIDI soundfont a Debian desktop
# may play it through (TimGM6mb and FluidR3, those installed), and length, peak and RMS
# level of every clip, name and rendered song are read with sox, and the RMS level of
# each verse of a song by verse_levels.py.
# Prints a Markdown table and exits 1 when something is out of range:
#   clips 0.05-1 s, names 0.4-1.5 s, songs 55-150 s; every peak below 0 dBFS;
#   every MIDI file passes check_midi.py (parses, several tracks, drums, no stuck notes);
#   no verse of a song more than 3 dB below the song's median verse (a xylophone verse
#   the arrangement failed to lift came out 3.5-4 dB below).
#
# Usage: check_media.sh [MEDIA_FOLDER]   (default: Media beside the repository root)
# SOUNDFONTS="a.sf2 b.sf2" picks the soundfonts (default: the two above, else the
# system's default-GM.sf2).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
media=${1:-$here/../../Media}
sf2=/usr/share/sounds/sf2
if [ -z "${SOUNDFONTS:-}" ]; then
  for f in "$sf2/TimGM6mb.sf2" "$sf2/FluidR3_GM.sf2"; do
    [ -f "$f" ] && SOUNDFONTS="${SOUNDFONTS:-}${SOUNDFONTS:+ }$f"
  done
  SOUNDFONTS=${SOUNDFONTS:-$sf2/default-GM.sf2}
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

fail=0
printf '| file | length s | peak dBFS | RMS dB | verses RMS dB (spread) |\n|---|---:|---:|---:|---|\n'

measure() {  # file, shown name, shortest s, longest s
  stats=$(sox "$1" -n stats 2>&1)
  len=$(printf '%s\n' "$stats" | awk '/^Length s/ {print $3}')
  pk=$(printf '%s\n' "$stats" | awk '/^Pk lev dB/ {print $4}')
  rms=$(printf '%s\n' "$stats" | awk '/^RMS lev dB/ {print $4}')
  verdict=$(awk -v l="$len" -v p="$pk" -v lo="$3" -v hi="$4" \
    'BEGIN { print (l >= lo && l <= hi && p < 0) ? "" : " **out of range**" }')
  [ -z "$verdict" ] || fail=1
  printf '| %s | %.2f | %.1f | %.1f |%s' "$2" "$len" "$pk" "$rms" "$verdict"
}

for f in select down smazat; do
  measure "$media/$f.wav" "$f.wav" 0.05 1.0; printf ' |\n'
done
for f in "$media"/barva*.wav; do
  measure "$f" "$(basename "$f")" 0.4 1.5; printf ' |\n'
done
for f in "$media"/*.mid; do
  name=$(basename "$f")
  if ! verdict=$(/usr/bin/python3 -B "$here/check_midi.py" "$f"); then
    printf '| %s | %s | | | |\n' "$name" "$verdict"; fail=1; continue
  fi
  for soundfont in $SOUNDFONTS; do
    fluidsynth -ni -q -F "$work/song.wav" -r 44100 "$soundfont" "$f" >/dev/null 2>&1
    measure "$work/song.wav" "$name ($(basename "$soundfont" .sf2))" 55 150
    if verses=$(/usr/bin/python3 -B "$here/verse_levels.py" "$f" "$work/song.wav" 3.0); then
      printf ' %s |\n' "$(printf '%s' "$verses" | tr '\n' ' ')"
    else
      printf ' %s **quiet verse** |\n' "$(printf '%s' "$verses" | tr '\n' ' ')"; fail=1
    fi
  done
done
exit $fail
