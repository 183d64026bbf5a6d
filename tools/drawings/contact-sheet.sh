#!/usr/bin/env bash
# One picture of all bundled drawings as the build packed them, each labelled with its name
# and level (from levels.txt beside the drawings), ordered by level, for looking them over
# side by side.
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
levels="$(cd "$(dirname "$0")" && pwd)/../../art/pictures/levels.txt"
# "<level> <name>" for each packed picture; the blank page and unlisted ones sort last
for f in "${files[@]}"; do
  name=$(basename "$f" .pinx)
  level=$( [ -f "$levels" ] && awk -v name="$name.svg" \
      '!/^#/ && NF > 1 { l = $1; $1 = ""; sub(/^ /, ""); if ($0 == name) print l }' "$levels" || true)
  printf '%s\t%s\n' "${level:-9}" "$name"
done | LC_ALL=C.UTF-8 sort -t "$(printf '\t')" -k1,1n -k2 > "$work/order"
args=()
while IFS=$'\t' read -r level name; do
  "$pinx" unpack "$build/art/pictures/$name.pinx" "$work/$name.png" >/dev/null
  label=$name
  [ "$level" = 9 ] || label="$name ($level)"
  args+=(-label "$label" "$work/$name.png")
done < "$work/order"
/usr/bin/montage -font DejaVu-Sans -pointsize 22 "${args[@]}" \
  -tile 5x -geometry 400x300+8+8 -background '#dddddd' "$out"
echo "$out"
