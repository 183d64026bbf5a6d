#!/usr/bin/env bash
# One picture of all bundled drawings as the build packed them, each labelled with its name,
# for looking them over side by side.
# Usage: tools/drawings/contact-sheet.sh BUILD_DIR OUT.png
set -euo pipefail
build=${1:?usage: contact-sheet.sh BUILD_DIR OUT.png}
out=${2:?usage: contact-sheet.sh BUILD_DIR OUT.png}
pinx="$build/tools/pinx/pinx"
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
shopt -s nullglob
files=("$build"/art/pictures/*.pinx)
[ ${#files[@]} -gt 0 ] || { echo "no .pinx files in $build/art/pictures (build the bundled_pictures target)" >&2; exit 1; }
for f in "${files[@]}"; do
  "$pinx" unpack "$f" "$work/$(basename "$f" .pinx).png" >/dev/null
done
/usr/bin/montage -font DejaVu-Sans -pointsize 22 -label '%t' "$work"/*.png \
  -tile 5x -geometry 400x300+8+8 -background '#dddddd' "$out"
echo "$out"
