#!/usr/bin/env bash
# The page's sounds: the interface clips and the spoken colour names as they are, and the
# songs rendered from their MIDI files with FluidSynth and the General MIDI soundfont (at the
# desktop synthesizer's gain, so the colour names stay clearly above them), then
# encoded as MP3 with LAME: the one compressed format every current browser decodes, older
# Safari included (Opus and Vorbis in Ogg are not), with a small encoder of its own in
# Debian (ffmpeg's AAC would bring all of ffmpeg for a weaker encoder at these rates). Mono
# at about 48 kbit/s: background music from a tablet's speaker, some 0.6 MB a song. Songs
# are rendered again only when their MIDI file or these settings change. Writes media.json.
#   make-media.sh MEDIA_DIR SITE_DIR CACHE_DIR
set -euo pipefail
media="$1"; site="$2"; cache="$3"
soundfont=/usr/share/sounds/sf2/default-GM.sf2
encoding=(-m m -V 7)
mkdir -p "$cache" "$site/media" "$site/songs"
cp "$media/select.wav" "$media/down.wav" "$media/smazat.wav" "$site/media/"
names=()
for f in "$media"/barva*.wav; do
  cp "$f" "$site/media/"
  names+=("$(basename "$f")")
done
songs=()
if [ "${PINXEL_WEB_SONGS:-1}" != 0 ]; then
  for mid in "$media"/*.mid; do
    name="$(basename "$mid" .mid)"
    sum="$( (cat "$mid"; echo "${encoding[*]}") | sha256sum | cut -c1-16)"
    mp3="$cache/$name-$sum.mp3"
    if [ ! -s "$mp3" ]; then
      fluidsynth -ni -q -g 0.4 -r 44100 -T wav -F "$cache/$name.wav" "$soundfont" "$mid" >/dev/null 2>&1
      lame --quiet "${encoding[@]}" "$cache/$name.wav" "$mp3.part"
      mv "$mp3.part" "$mp3"
      rm -f "$cache/$name.wav"
    fi
    cp "$mp3" "$site/songs/$name.mp3"
    songs+=("$name.mp3")
  done
fi
json_list() { local first=1; printf '['; for x in "$@"; do [ $first = 1 ] || printf ','; printf '"%s"' "$x"; first=0; done; printf ']'; }
printf '{"clips":{"select":"select.wav","down":"down.wav","smazat":"smazat.wav"},"names":%s,"songs":%s}\n' \
  "$(json_list "${names[@]}")" "$(json_list "${songs[@]}")" > "$site/data/media.json"
