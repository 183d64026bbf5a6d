#!/usr/bin/env bash
# Quick design check of the line drawings in art/pictures, without building anything.
# For each SVG: renders it at 1600x1200, makes it black and white, and prints
#   its level from art/pictures/levels.txt ("-" when it has none), the number of closed areas, the areas that are too small, how many areas survive
#   an erosion by 12 px (fewer means a thin sliver), and the area counts after a
#   bilinear rescale to the smallest and largest paint areas (fewer means a leak).
# Writes <name>.png and <name>-thin.png (thin parts in red) into the output folder.
# Usage: tools/drawings/check.sh OUTDIR [FILE.svg...]
set -euo pipefail
out=${1:?usage: check.sh OUTDIR [FILE.svg...]}
shift
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || set -- "$here"/../../art/pictures/*.svg
mkdir -p "$out"
im=/usr/bin/convert
levels="$here/../../art/pictures/levels.txt"

# level of a drawing by its file name, "-" when it has none
level_of() {
  [ -f "$levels" ] || { echo -; return; }
  awk -v n="$1" '!/^#/ && NF > 1 { l = $1; $1 = ""; sub(/^ /, ""); sub(/\.svg$/, "");
                  if ($0 == n) { print l; found = 1; exit } }
                 END { if (!found) print "-" }' "$levels"
}

# white components of a black-and-white image: "area WxH+X+Y" lines
white_areas() {
  "$im" "$1" -define connected-components:verbose=true -connected-components 4 null: \
    | awk '/gray\(255\)|srgb\(255,255,255\)|white/ {print $4, $2}'
}

for svg in "$@"; do
  name=$(basename "$svg" .svg)
  png="$out/$name.png"
  bw="$out/$name-bw.png"
  rsvg-convert -w 1600 -h 1200 -b white "$svg" -o "$png"
  "$im" "$png" -colorspace gray -threshold 50% -type bilevel "$bw"
  areas=$(white_areas "$bw")
  n=$(printf '%s\n' "$areas" | grep -c . || true)
  small=$(printf '%s\n' "$areas" | awk '{split($2,a,/[x+]/); if ($1 < 2500 || a[1] < 45 || a[2] < 45) print "   small:", $0}')
  eroded=$("$im" "$bw" -morphology Erode Disk:12 -define connected-components:verbose=true \
            -connected-components 4 null: | grep -c 'gray(255)' || true)
  "$im" "$bw" \( +clone -morphology Open Disk:12 \) -compose Difference -composite \
        -fill red -opaque white -fill white -opaque black "$out/$name-thin.png" 2>/dev/null || true
  sizes=""
  for wh in 640x480 748x554 1920x1080 3840x2160; do
    c=$("$im" "$bw" -interpolate bilinear -interpolative-resize "$wh!" -colorspace gray \
          -fill white +opaque black -define connected-components:verbose=true \
          -connected-components 4 null: | grep -c 'gray(255)' || true)
    sizes="$sizes $wh:$c"
    if [ "$wh" = 640x480 ]; then
      tiny=$("$im" "$bw" -interpolate bilinear -interpolative-resize "$wh!" -colorspace gray \
          -fill white +opaque black -define connected-components:verbose=true \
          -connected-components 4 null: | awk '/gray\(255\)/ && $4 < 400 {print "   tiny at 640x480:", $2, "area", $4}')
    fi
  done
  printf '%-20s level %s  areas %3d  eroded %3d  rescaled%s\n' "$name" "$(level_of "$name")" "$n" "$eroded" "$sizes"
  [ -z "$small" ] || printf '%s\n' "$small"
  [ -z "$tiny" ] || printf '%s\n' "$tiny"
done
