#!/usr/bin/env bash
# Where a start's time goes: runs the program with PINXEL_STARTUP_TRACE under Xvfb, as the
# start-up benchmark does, and prints each stamp in milliseconds from exec, the median over
# the runs (the first paint is the last stamp the benchmark waits for).
#   bench/startup/timeline.sh BUILD_DIR [RUNS] [WIDTHxHEIGHT] [bare]
# With "bare", the same for the bare Qt window the start-up benchmark compares against.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-9}
size=${3:-1920x1080}
program=("$build/app/pinxel")
. "$(dirname "$0")/../session.sh"
bench_session "$size"
cp "$(ls "$build"/art/pictures/*.pinx | head -n 1)" "$work/data/pinxel/Data/"
if [ "${4:-}" = bare ]; then
  "$build/tools/pinx/pinx" unpack "$work/data/pinxel/Data/"*.pinx "$work/picture.bmp" >/dev/null
  program=("$build/bench/startup/bench_bare_window" "$work/picture.bmp")
fi

for run in $(seq "$runs"); do
  start=$(date +%s%6N)
  XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy PINXEL_EXIT_AFTER_FIRST_PAINT=1 \
    PINXEL_STARTUP_TRACE=1 "${program[@]}" 2>&1 >/dev/null |
    sed -n 's/^startup_stamp_us=\([0-9]*\) \(.*\)$/\1 \2/p' |
    awk -v start="$start" -v run="$run" '{t = $1; $1 = ""; printf "%d\t%.1f\t%s\n", run, (t - start) / 1000, substr($0, 2)}'
done > "$work/stamps"
# Per stamp (in the order of the first run), the median over the runs.
awk -F'\t' '
  { key = $3; if (!(key in seen)) { seen[key] = ++n; name[n] = key } v[key] = v[key] " " $2 }
  END {
    for (i = 1; i <= n; ++i) {
      m = split(substr(v[name[i]], 2), a, " ")
      for (x = 1; x <= m; ++x) for (y = x + 1; y <= m; ++y) if (a[y] < a[x]) { t = a[x]; a[x] = a[y]; a[y] = t }
      med = (m % 2) ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
      printf "%8.1f ms  %s\n", med, name[i]
    }
  }' "$work/stamps" | sort -n
