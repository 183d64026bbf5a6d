#!/usr/bin/env bash
# Installs what is needed, builds in Release and starts Pinxel. The program itself copies the
# bundled pictures it never offered before into the Data folder (never overwriting anything there).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# `./run.sh web [PORT]`: the browser edition, built and served on http://localhost:PORT (8080).
if [ "${1:-}" = web ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPINXEL_BENCH=OFF
  cmake --build build -j "$(nproc)" --target web_site
  exec node web/serve.mjs build/web/site "${2:-8080}"
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPINXEL_BENCH=OFF
cmake --build build -j "$(nproc)"
exec ./build/app/pinxel "$@"
