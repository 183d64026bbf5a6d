#!/usr/bin/env bash
# Installs what is needed, builds in Release and starts Pinxel. The program itself copies the
# bundled pictures it never offered before into the Data folder (never overwriting anything there).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPINXEL_BENCH=OFF
cmake --build build -j "$(nproc)"
exec ./build/app/pinxel "$@"
