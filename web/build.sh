#!/usr/bin/env bash
# Builds the browser edition as a folder of static files:
#   web/build.sh BUILD_DIR [SITE_DIR]
# BUILD_DIR is a configured CMake build folder in which the targets pinx, pinxel-design-json,
# render_icon and bundled_pictures are built (the web_site target builds them first). The site
# goes to SITE_DIR, by default BUILD_DIR/web/site. PINXEL_WEB_SONGS=0 leaves the songs out.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [SITE_DIR]" >&2; exit 2; }
web="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$web")"
build="$(cd "$1" && pwd)"
site="${2:-$build/web/site}"
work="$build/web/work"
pinx="$build/tools/pinx/pinx"
mkdir -p "$work"
rm -rf "$site"
mkdir -p "$site"/{data,art,pictures,fonts,media,songs,core,icons}

# The page's tools from the npm registry, exactly as locked; installed again only when the
# lock changes.
if ! cmp -s "$web/package-lock.json" "$web/node_modules/.package-lock.json.installed" 2>/dev/null; then
  (cd "$web" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  cp "$web/package-lock.json" "$web/node_modules/.package-lock.json.installed"
fi
esbuild="$web/node_modules/.bin/esbuild"
(cd "$web" && node_modules/.bin/tsc --noEmit -p .)

# The design table, from the desktop's own.
"$build/web/pinxel-design-json" > "$site/data/design.json"

# Every control's picture in every state, and the about window's.
node "$web/scripts/make-art.mjs" "$site/data/design.json" "$root/art/ui/svg" "$site/art"
for size in 192 512; do
  QT_QPA_PLATFORM=offscreen "$build/tools/art/render_icon" "$root/art/ui/svg/icon.svg" "$site/icons/icon-$size.png" "$size"
done

# The bundled pictures in the library's order, each as PNG named by its place in the list.
node "$web/scripts/list-pictures.mjs" "$pinx" "$build/art/pictures" "$site/pictures" > "$site/data/pictures.json"

# Liberation Sans, as the desktop's labels use it.
for face in Regular Bold; do
  cp "/usr/share/fonts/truetype/liberation2/LiberationSans-$face.ttf" "$site/fonts/"
done

# The colouring core as WebAssembly.
bash "${PINXEL_CORE_WASM_SCRIPT:-$root/scripts/build-core-wasm.sh}" "$work/core" >/dev/null
cp "$work/core/pinxel-core.mjs" "$work/core/pinxel-core.wasm" "$site/core/"

# The clips and colour names as they are; the songs rendered from MIDI (cached by content).
bash "$web/scripts/make-media.sh" "$root/Media" "$site" "$work/songs"

# The page itself.
cp "$web/static/index.html" "$web/static/style.css" "$web/static/manifest.webmanifest" "$site/"
"$esbuild" "$web/src/main.ts" --bundle --format=esm --target=es2020 --minify --sourcemap \
  --outfile="$site/app.js" --log-level=warning

# The service worker caches every file of this build under a name made from their contents,
# so a new build replaces them all at once.
node "$web/scripts/file-list.mjs" "$site" > "$work/files.json"
version="$(node -e 'const f=require(process.argv[1]);console.log(f.version)' "$work/files.json")"
"$esbuild" "$web/src/sw.ts" --bundle --format=iife --target=es2020 --minify --outfile="$site/sw.js" \
  --define:PINXEL_VERSION="\"$version\"" \
  --define:PINXEL_FILES="$(node -e 'const f=require(process.argv[1]);console.log(JSON.stringify(f.files))' "$work/files.json")" \
  --log-level=warning
echo "$version" > "$site/data/version.txt"
echo "Site built in $site (version $version)"
