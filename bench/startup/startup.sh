#!/usr/bin/env bash
# Start-up time from exec to the first paint of a picture, Pinxel against a bare Qt window that
# loads and paints one bitmap, side by side under Xvfb.
#   bench/startup/startup.sh BUILD_DIR [RUNS] [WIDTHxHEIGHT] [cold]
# Pinxel keeps its rendered artwork between runs, so every run after the first starts as a
# family's program does; with "cold" each run starts without it, as the very first start.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-10}
size=${3:-1920x1080}
cold=${4:-}
. "$(dirname "$0")/../session.sh"
bench_session "$size"

"$build/tools/pinx/pinx" unpack "$(ls "$build"/art/pictures/*.pinx | head -n 1)" "$work/picture.bmp" >/dev/null
cp "$(ls "$build"/art/pictures/*.pinx | head -n 1)" "$work/data/pinxel/Data/"

measure() {  # command... → milliseconds from exec to the reported first paint
  local start end
  start=$(date +%s%3N)
  end=$("$@" | sed -n 's/^first_paint_epoch_ms=//p' | head -n 1)
  echo $((end - start))
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

bare=(); pinxel=()
for _ in $(seq "$runs"); do
  bare+=("$(XDG_RUNTIME_DIR="$work/runtime" measure "$build/bench/startup/bench_bare_window" "$work/picture.bmp")")
  [ "$cold" = cold ] && rm -rf "$work/cache"
  pinxel+=("$(XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy PINXEL_EXIT_AFTER_FIRST_PAINT=1 \
              measure "$build/app/pinxel")")
done
b=$(printf '%s\n' "${bare[@]}" | median)
p=$(printf '%s\n' "${pinxel[@]}" | median)
echo "bare Qt window: median ${b} ms  (${bare[*]})"
echo "pinxel:         median ${p} ms  (${pinxel[*]})"
awk -v p="$p" -v b="$b" 'BEGIN {printf "ratio pinxel/bare = %.2f\n", p / b}'
