#!/usr/bin/env bash
# Installs what is needed, builds in Release, puts the bundled pictures into the Data folder
# (never overwriting a picture or a colouring there) and starts Pinxel.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPINXEL_BENCH=OFF
cmake --build build -j "$(nproc)"

data="${XDG_DATA_HOME:-$HOME/.local/share}/pinxel/Data"
mkdir -p "$data"
for f in build/art/pictures/*.pinx; do
  [ -e "$f" ] || continue
  cp -n -- "$f" "$data/" 
done
exec ./build/app/pinxel "$@"
