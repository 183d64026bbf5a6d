#!/usr/bin/env bash
# Tests of the browser edition: the page's own logic with node's test runner, then the
# built site end to end in Debian's chromium (headless, driven by puppeteer-core).
#   web/check.sh BUILD_DIR [unit|e2e]
# BUILD_DIR holds the built site (the web_site target) and, when it is built, the desktop
# program, whose layout and fill the page is compared with. Screenshots go to
# BUILD_DIR/web/screenshots.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [unit|e2e]" >&2; exit 2; }
web="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
what="${2:-all}"
out="$build/web/test"
rm -rf "$out"
mkdir -p "$out"
export PINXEL_DESIGN_JSON="$build/web/site/data/design.json"
export PINXEL_CORE_MODULE="$build/web/site/core/pinxel-core.mjs"
[ -x "$build/app/pinxel" ] && export PINXEL_PROGRAM="$build/app/pinxel"
export PINXEL_PINX="$build/tools/pinx/pinx"
# Node's own fetch would try to load the module's .wasm by URL; the module reads the file.
node_flags=(--no-experimental-fetch)

if [ "$what" != e2e ]; then
  tests=("$web"/test/unit/*.test.ts)
  "$web/node_modules/.bin/esbuild" "${tests[@]}" --bundle --platform=node --format=esm --target=node18 \
    --outdir="$out/unit" --out-extension:.js=.mjs --log-level=warning
  node "${node_flags[@]}" --test "$out"/unit/*.mjs
fi
if [ "$what" != unit ]; then
  export PINXEL_SITE="$build/web/site" PINXEL_SCREENSHOTS="$build/web/screenshots"
  # One browser at a time: the machine's cores are few.
  for file in "$web"/test/e2e/*.test.mjs; do
    node "${node_flags[@]}" --test "$file"
  done
fi
