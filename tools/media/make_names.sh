#!/bin/sh
# Speaks the Czech colour names with espeak-ng's Czech voice and writes them as
# barvaNN_<ascii name>.wav: trimmed of silence, 44100 Hz 16-bit mono, peak -3 dBFS,
# with short fades so a clip never starts or ends with a click.
#
# Usage: make_names.sh OUTPUT_FOLDER
set -eu

out=${1:?usage: make_names.sh OUTPUT_FOLDER}
mkdir -p "$out"

# The default Czech voice is the clearest of espeak-ng's Czech variants (the female
# variants are formant-shifted copies of it and come out buzzier and longer); speed 125
# is a little slower than normal speech, pitch 55 a touch brighter than the default.
voice=cs
speed=125
pitch=55

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# File stem and spoken text. The first sixteen are the crayons in their order on screen;
# the last few are other colour words every small child knows.
names='barva01_cervena|červená
barva02_zelena|zelená
barva03_modra|modrá
barva04_fialova|fialová
barva05_hneda|hnědá
barva06_oranzova|oranžová
barva07_ruzova|růžová
barva08_zluta|žlutá
barva09_bila|bílá
barva10_cerna|černá
barva11_svetle_cervena|světle červená
barva12_svetle_zelena|světle zelená
barva13_svetle_modra|světle modrá
barva14_svetle_ruzova|světle růžová
barva15_tyrkysova|tyrkysová
barva16_seda|šedá
barva17_zlata|zlatá
barva18_stribrna|stříbrná
barva19_bezova|béžová'

printf '%s\n' "$names" | while IFS='|' read -r stem text; do
  espeak-ng -v "$voice" -s "$speed" -p "$pitch" -w "$work/raw.wav" "$text"
  # Trim silence at both ends (sox trims the front only, hence the reverses), fade
  # 30 ms out and 10 ms in, resample with the very-high-quality filter, normalise.
  # -R makes sox's dither repeatable, so the output is the same on every run.
  sox -R "$work/raw.wav" -b 16 "$out/$stem.wav" \
    highpass 60 \
    silence 1 0.02 -50d reverse silence 1 0.02 -50d \
    fade q 0.03 reverse fade q 0.01 \
    rate -v 44100 norm -3
done
