#!/usr/bin/env bash
# The README's figure of photo pages: each photo of the test set named here beside the page
# `pinx pack` makes of it (through the import helper, as the window does).
# Usage: tools/drawings/photo-before-after.sh BUILD_DIR OUT.png [PHOTO...]
# (photos by their name in tests/data/photos, without .jpg; the astronaut, the cat, the logo and the coloured
# page by default), two pairs to a row
set -euo pipefail
build=${1:?usage: photo-before-after.sh BUILD_DIR OUT.png [PHOTO...]}
out=${2:?usage: photo-before-after.sh BUILD_DIR OUT.png [PHOTO...]}
shift 2
photos=("$@")
[ ${#photos[@]} -gt 0 ] || photos=(astronaut chelsea logo coloured-page)
pinx="$build/tools/pinx/pinx"
data="$(cd "$(dirname "$0")" && pwd)/../../tests/data/photos"
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
panels=()
for name in "${photos[@]}"; do
  "$pinx" pack "$data/$name.jpg" "$work/$name.pinx" >/dev/null
  "$pinx" unpack "$work/$name.pinx" "$work/$name.png" >/dev/null
  panels+=("$data/$name.jpg" "$work/$name.png")
done
/usr/bin/montage "${panels[@]}" -tile 4x -geometry 356x304+3+3 -background white \
  -bordercolor "#cccccc" -border 1 -depth 8 "PNG24:$out"
echo "$out"
