#!/bin/sh
# Measures every file in a media folder, the way a listener would notice faults:
# each song is rendered with FluidSynth and the General MIDI soundfont, and length,
# peak and RMS level of every clip, name and rendered song are read with sox.
# Prints a Markdown table and exits 1 when something is out of range:
#   clips 0.05-1 s, names 0.4-1.5 s, songs 55-150 s; every peak below 0 dBFS;
#   every MIDI file passes check_midi.py (parses, several tracks, drums, no stuck notes).
#
# Usage: check_media.sh [MEDIA_FOLDER]   (default: Media beside the repository root)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
media=${1:-$here/../../Media}
soundfont=${SOUNDFONT:-/usr/share/sounds/sf2/default-GM.sf2}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

fail=0
printf '| file | length s | peak dBFS | RMS dB |\n|---|---:|---:|---:|\n'

measure() {  # file, shown name, shortest s, longest s
  stats=$(sox "$1" -n stats 2>&1)
  len=$(printf '%s\n' "$stats" | awk '/^Length s/ {print $3}')
  pk=$(printf '%s\n' "$stats" | awk '/^Pk lev dB/ {print $4}')
  rms=$(printf '%s\n' "$stats" | awk '/^RMS lev dB/ {print $4}')
  verdict=$(awk -v l="$len" -v p="$pk" -v lo="$3" -v hi="$4" \
    'BEGIN { print (l >= lo && l <= hi && p < 0) ? "" : " **out of range**" }')
  [ -z "$verdict" ] || fail=1
  printf '| %s | %.2f | %.1f | %.1f |%s\n' "$2" "$len" "$pk" "$rms" "$verdict"
}

for f in select down smazat; do
  measure "$media/$f.wav" "$f.wav" 0.05 1.0
done
for f in "$media"/barva*.wav; do
  measure "$f" "$(basename "$f")" 0.4 1.5
done
for f in "$media"/*.mid; do
  name=$(basename "$f")
  if ! verdict=$(/usr/bin/python3 -B "$here/check_midi.py" "$f"); then
    printf '| %s | %s | | |\n' "$name" "$verdict"; fail=1; continue
  fi
  fluidsynth -ni -q -F "$work/song.wav" -r 44100 "$soundfont" "$f" >/dev/null 2>&1
  measure "$work/song.wav" "$name (rendered)" 55 150
done
exit $fail
