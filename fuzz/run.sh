#!/bin/sh
# Builds the libFuzzer targets with clang in a build folder of their own and runs each one,
# one after the other, for SECONDS seconds (default 60):
#   fuzz/run.sh [SECONDS] [TARGET...]      targets: fuzz_block_stream fuzz_load_picture fuzz_import_checks
# The build folder is build-fuzz beside the sources (PINXEL_FUZZ_BUILD overrides it); the
# corpus grows in it, and crashes are written there as <target>-crash-*.
set -eu
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-fuzz_block_stream fuzz_load_picture fuzz_import_checks}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PINXEL_FUZZ_BUILD:-$root/build-fuzz}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DPINXEL_FUZZ=ON -DPINXEL_BENCH=OFF >/dev/null
cmake --build "$build" --target $targets fuzz_seeds -j2

export QT_QPA_PLATFORM=offscreen
for target in $targets; do
  corpus="$build/fuzz/corpus-$target"
  mkdir -p "$corpus"
  if [ "$target" = fuzz_import_checks ]; then
    # Seeds: the bundled drawings' SVG sources (the raster formats grow from the dictionary).
    cp "$root"/art/pictures/*.svg "$corpus"/
  else
    # Seeds: files whose headers claim too much, made as the tests make them ...
    "$build/fuzz/fuzz_seeds" "$target" "$corpus"
  fi
  # ... the committed fixtures and any picture files already built.
  for seed in "$root"/tests/data/pictures/*.pinx "$root"/tests/data/pictures/*.pinxv; do
    [ -f "$seed" ] || continue
    name=$(basename "$seed")
    # The first byte selects the mode: 0 picture file, 1 colouring-state file, 2 bare BMP.
    case "$target:$name" in
      fuzz_block_stream:*.pinx) tail -c +121 "$seed" | { printf '\000'; cat; } >"$corpus/seed-$name" ;;
      fuzz_load_picture:*.pinx) { printf '\000'; cat "$seed"; } >"$corpus/seed-$name" ;;
      fuzz_load_picture:*.pinxv)
        { printf '\001'; cat "$seed"; } >"$corpus/seed-$name"
        { printf '\002BM'; tail -c +123 "$seed"; } >"$corpus/seed-bmp-$name" ;;
    esac
  done
  echo "== $target for $seconds s"
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz/$target-" "$corpus"
done
