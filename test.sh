#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: once in Release, once with
# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer, and the tests that
# run threads (music, artwork, start-up preload) once more with ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=$(nproc)
# Compiler cache hits also from another clone of the same sources.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
sanitizers="$PWD/tests/sanitizers"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPINXEL_WERROR=ON
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

# The browser edition: its site built, its own logic tested with node, the book driven in
# Debian's chromium (screenshots of each step in build/web/screenshots).
cmake --build build -j "$jobs" --target web_site
bash web/check.sh build

if [ "${PINXEL_SKIP_SANITIZERS:-0}" != 1 ]; then
  # The bundled pictures are packed by the release build's pinx: the same bytes, minutes sooner.
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPINXEL_SANITIZE=ON -DPINXEL_BENCH=OFF -DPINXEL_WERROR=ON -DPINXEL_WASM=OFF \
    -DPINXEL_PICTURE_PACKER="$PWD/build/tools/pinx/pinx"
  cmake --build build-sanitize -j "$jobs"
  # The leak suppressions name system libraries only; a leak in the project's code fails.
  (cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$sanitizers/lsan.supp:print_suppressions=0" \
     UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")

  # Only the tests that run threads, built alone to keep the run short: the music with its
  # soundfont loader and audio thread (test_sound), the button artwork rendered from several
  # threads (test_controls), and the windows made with the start-up preload and the art
  # warm-up (the preload tests of test_app; the rest of it runs on one thread).
  thread_tests=(test_sound test_controls test_app)
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPINXEL_SANITIZE=thread -DPINXEL_BENCH=OFF -DPINXEL_WASM=OFF
  cmake --build build-tsan -j "$jobs" --target "${thread_tests[@]}"
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$sanitizers/tsan.supp"
  (cd build-tsan && ctest --output-on-failure -j "$jobs" -R '^(test_sound|test_controls)$')
  # The FIFO test runs its preload in a forked child, where the sanitizer starts no threads.
  (cd build-tsan && GTEST_FILTER='WindowTest.*Preload*:-WindowTest.PreloadPassesOverAFifo*' \
     ctest --output-on-failure -R '^test_app$')
fi
