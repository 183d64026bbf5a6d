#!/bin/sh
# Speaks the Czech colour names with a Festival Czech voice built from recordings of a
# human speaker, and writes them as barvaNN_<ascii name>.wav: trimmed of silence, with
# short fades so a clip never starts or ends with a click, 44100 Hz 16-bit mono, and all
# at the same loudness (the same RMS level, the loudest peak at -1 dBFS at most).
# The names and their file stems are in colour_names.txt; the first sixteen are the
# crayons in their order on screen, the rest other colour words every small child knows.
#
# Usage: make_names.sh OUTPUT_FOLDER
# Needs festival with festival-czech and festvox-czech-dita, iconv and sox.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:?usage: make_names.sh OUTPUT_FOLDER}
mkdir -p "$out"

# Dita, the adult female voice, is the clearest of the four Czech voices (see
# compare_voices.py): clean fricatives and formants, a natural female pitch and no
# clipping, where the low male voice (machac) clips and buzzes, ph sounds dull and the
# child voice (krb) is faint in its consonants and has a low hum. Stretched to speak a
# fifth slower than normal, as one speaks to a small child.
voice=czech_dita
stretch=1.2
# The loudness every name is brought to, unless a name's peak would then pass -1 dBFS.
target_rms=-18

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

level() {  # file, "Pk" or "RMS": the level in dBFS as sox measures it
  sox "$1" -n stats 2>&1 | awk -v what="$2" '$1 == what && $2 == "lev" {print $4}'
}

# First pass: speak, trim and fade every name; note how far each can be raised.
room=99
while IFS='|' read -r stem text; do
  [ -n "$stem" ] || continue
  # festival-czech reads its text in ISO 8859-2.
  printf '%s' "$text" | iconv -f UTF-8 -t ISO-8859-2 > "$work/text.txt"
  # text2wave exits 0 even when the voice is missing: its complaint is the only sign.
  text2wave -eval "(voice_$voice)" -eval "(Parameter.set 'Duration_Stretch $stretch)" \
    -o "$work/raw.wav" "$work/text.txt" 2> "$work/complaint.txt"
  if grep -q -i error "$work/complaint.txt"; then
    echo "make_names.sh: Festival cannot speak with $voice (festival-czech and" \
         "festvox-czech-dita installed?):" >&2
    cat "$work/complaint.txt" >&2
    exit 1
  fi
  # Trim silence at both ends (sox trims the front only, hence the reverses), fade
  # 30 ms out and 10 ms in, resample with the very-high-quality filter. Kept in 32-bit
  # float until the levels are set. -R makes sox's dither repeatable.
  sox -R "$work/raw.wav" -e floating-point -b 32 "$work/$stem.wav" \
    highpass 60 \
    silence 1 0.02 -50d reverse silence 1 0.02 -50d \
    fade q 0.03 reverse fade q 0.01 \
    rate -v 44100
  # How many dB this name's peak may still rise before -1 dBFS, beyond the target.
  room=$(awk -v r="$room" -v pk="$(level "$work/$stem.wav" Pk)" \
    -v rms="$(level "$work/$stem.wav" RMS)" -v t="$target_rms" \
    'BEGIN { x = -1 - pk - (t - rms); print (x < r) ? x : r }')
done < "$here/colour_names.txt"

# Second pass: every name to the same RMS level; lower for all if one would clip.
rms_goal=$(awk -v t="$target_rms" -v r="$room" 'BEGIN { print (r < 0) ? t + r : t }')
while IFS='|' read -r stem text; do
  [ -n "$stem" ] || continue
  gain=$(awk -v g="$rms_goal" -v rms="$(level "$work/$stem.wav" RMS)" 'BEGIN { print g - rms }')
  sox -R "$work/$stem.wav" -b 16 "$out/$stem.wav" gain "$gain"
done < "$here/colour_names.txt"
