#!/usr/bin/env bash
# One picture of all bundled drawings as the build packed them, each labelled with its name
# and level (from art/pictures/levels.txt), simplest first, for looking them over side by side.
# Usage: tools/drawings/contact-sheet.sh BUILD_DIR OUT.png
set -euo pipefail
build=${1:?usage: contact-sheet.sh BUILD_DIR OUT.png}
out=${2:?usage: contact-sheet.sh BUILD_DIR OUT.png}
pinx="$build/tools/pinx/pinx"
levels="$(cd "$(dirname "$0")" && pwd)/../../art/pictures/levels.txt"
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
shopt -s nullglob
files=("$build"/art/pictures/*.pinx)
[ ${#files[@]} -gt 0 ] || { echo "no .pinx files in $build/art/pictures (build the bundled_pictures target)" >&2; exit 1; }
# level of a drawing by its name, "?" when it has none
level_of() {
  [ -f "$levels" ] || { echo '?'; return; }
  awk -v n="$1" '!/^#/ && NF > 1 { l = $1; $1 = ""; sub(/^ /, ""); sub(/\.svg$/, "");
                  if ($0 == n) { print l; found = 1; exit } }
                 END { if (!found) print "?" }' "$levels"
}
entries=()
for f in "${files[@]}"; do
  name=$(basename "$f" .pinx)
  "$pinx" unpack "$f" "$work/$name.png" >/dev/null
  entries+=("$(level_of "$name")"$'\t'"$name")
done
args=()
while IFS=$'\t' read -r level name; do
  label="$name ($level)"
  [ "$level" != '?' ] || label=$name  # the blank new-picture page has no level
  args+=(-label "$label" "$work/$name.png")
done < <(printf '%s\n' "${entries[@]}" | LC_ALL=C.UTF-8 sort -t $'\t' -k1,1 -k2)
/usr/bin/montage -font DejaVu-Sans -pointsize 22 "${args[@]}" \
  -tile 6x -geometry 400x300+8+8 -background '#dddddd' "$out"
echo "$out"
