#!/bin/sh
# The core natively and as WebAssembly under node, same inputs, one after the other:
#   bench/core/compare.sh BUILD_DIR [REPEAT]
# (BUILD_DIR built with the targets bench_core and core_wasm).
set -eu
build="$1"
repeat="${2:-21}"
here="$(cd "$(dirname "$0")" && pwd)"
dir="$build/bench-core"
"$build/bench/core/bench_core" "$dir" "$repeat" >"$dir.native"
node "$here/core-bench.mjs" "$build/wasm" "$dir" >"$dir.wasm"
printf '%-46s %10s %10s %7s\n' operation native_ms wasm_ms ratio
join -t= "$dir.native" "$dir.wasm" | while IFS== read -r name native wasm; do
  printf '%-46s %10s %10s %7s\n' "${name%_ms}" "$native" "$wasm" "$(echo "$wasm $native" | awk '{printf "%.2f", $1 / $2}')"
done
