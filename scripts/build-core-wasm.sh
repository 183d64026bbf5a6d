#!/usr/bin/env bash
# Builds the colouring core as a WebAssembly module for the browser edition:
#   scripts/build-core-wasm.sh OUTDIR
# writes OUTDIR/pinxel-core.mjs (an ES module whose default export createPinxelCore() gives
# the module) and OUTDIR/pinxel-core.wasm. Needs Debian's emscripten (scripts/install-deps.sh).
# A page calls createPinxelCore() (the .wasm is fetched beside the .mjs); under node pass the
# bytes, createPinxelCore({wasmBinary: fs.readFileSync(".../pinxel-core.wasm")}), since this
# emscripten reads a file: URL as a path. The interface: core/wasm/pinxel_core.h.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUTDIR" >&2; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
mkdir -p "$out"
# Debian's emscripten finds acorn and its other node modules here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Its cache of system libraries goes beside the output when the default one is not writable.
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/pinxel-emscripten"
fi

exports=(pinxel_alloc pinxel_free pinxel_fill_start pinxel_fill pinxel_pencil_width pinxel_pencil_segment
         pinxel_rescale_colouring pinxel_rescale_bilinear pinxel_shade pinxel_random_state_size pinxel_random_seed
         pinxel_random_colour pinxel_lowest_white)
list=$(printf '"_%s",' "${exports[@]}")

sources=("$root"/core/*.cpp "$root"/core/wasm/*.cpp)
# -msimd128 with -msse2/-mssse3: the core's SSE paths run as WebAssembly SIMD.
emcc -std=c++20 -O3 -msimd128 -msse2 -mssse3 -DNDEBUG -I"$root" "${sources[@]}" \
  -o "$out/pinxel-core.mjs" \
  --extern-pre-js "$root/core/wasm/node-prelude.js" \
  -s MODULARIZE=1 -s EXPORT_ES6=1 -s EXPORT_NAME=createPinxelCore \
  -s ALLOW_MEMORY_GROWTH=1 -s ENVIRONMENT=web,node -s FILESYSTEM=0 \
  -s "EXPORTED_FUNCTIONS=[${list%,}]" \
  -s 'EXPORTED_RUNTIME_METHODS=["HEAPU8","HEAP32","HEAPU32"]'
