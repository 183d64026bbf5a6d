#!/usr/bin/env bash
# Resident memory of the running program: Pinxel started under Xvfb with a picture shown
# and its music playing (through the built-in synthesizer; SDL's dummy driver consumes the
# mix at the real pace), left to settle, then its resident size and where it lies: the
# mappings of /proc/PID/smaps summed by kind, the largest ones named.
#   bench/memory/memory.sh BUILD_DIR [WIDTHxHEIGHT] [SETTLE_SECONDS]
# TOP=N names the N largest mappings (12 by default).
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
size=${2:-1920x1080}
settle=${3:-5}
. "$(dirname "$0")/../session.sh"
bench_session "$size"

XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy PINXEL_SEED=1 \
  "$build/app/pinxel" >"$work/log" 2>&1 & pid=$!
sleep "$settle"
kill -0 "$pid" 2>/dev/null || { echo "pinxel ended early:" >&2; cat "$work/log" >&2; exit 1; }

grep -E '^(Rss|Pss|Anonymous|Shared_Clean|Private_Clean|Private_Dirty)' "/proc/$pid/smaps_rollup" |
  awk '{printf "%-15s %7.1f MB\n", $1, $2 / 1024}'
# Each mapping's resident kB under its kind: heap, anonymous (thread stacks, large
# allocations, the synthesizer's samples), shared memory (the window's image shared with
# the X server), the program, its libraries, other files.
awk -v exe="$build/app/pinxel" '
  /^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "") ? "[anonymous]" : $6; for (i = 7; i <= NF; ++i) name = name " " $i; next }
  /^Rss:/ { rss[name] += $2 }
  END {
    for (n in rss) {
      kind = "other files"
      if (n == "[heap]") kind = "heap (brk)"
      else if (n == "[anonymous]") kind = "anonymous mappings"
      else if (n ~ /^\[/) kind = "stack, vdso and the like"
      else if (n ~ /SYSV|memfd|\/dev\/shm|\(deleted\)/) kind = "shared memory (window image)"
      else if (n == exe || n ~ /pinxel-sound\.so$/) kind = "the program and its sound module"
      else if (n ~ /\.so(\.[0-9]+)*$/) kind = "shared libraries"
      else if (n ~ /\/locale\/|\/fonts?\//) kind = "fonts and locale files"
      by[kind] += rss[n]
      printf "%d\t%s\n", rss[n], n > "/dev/stderr"
    }
    print "By kind (resident):"
    for (k in by) printf "  %7.1f MB  %s\n", by[k] / 1024, k | "sort -rn"
  }' "/proc/$pid/smaps" 2>"$work/mappings"
echo "Largest mappings (resident):"
sort -rn "$work/mappings" | head -n "${TOP:-12}" | awk -F'\t' '{printf "  %7.1f MB  %s\n", $1 / 1024, $2}'
