#!/bin/sh
# The pinx subcommands of the pictures subsystem from the outside: exit codes, the error
# line first on stderr, and the round trip pack -> info/unpack/list.
# usage: pinx_cli_test.sh PINX FIXTURES_FOLDER
set -u
pinx=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_exit() {  # CODE COMMAND...
  code=$1; shift
  "$@" >"$work/out" 2>"$work/err"
  got=$?
  [ "$got" = "$code" ] || fail "$* exited $got, expected $code: $(head -n 1 "$work/err")"
}

# Usage errors give 2, failures give 1 with the message as the first line on stderr.
expect_exit 2 "$pinx" pack
expect_exit 2 "$pinx" pack a.png b.pinx --kind
expect_exit 2 "$pinx" unpack "$fixtures/small.pinx" out.gif
expect_exit 2 "$pinx" unpack "$fixtures/small.pinx" "$work/x.png" --repeat 0
expect_exit 2 "$pinx" list
expect_exit 1 "$pinx" unpack "$work/none.pinx" "$work/x.png"
head -n 1 "$work/err" | grep -q 'none.pinx' || fail "unpack error line: $(head -n 1 "$work/err")"
printf 'XNXV' >"$work/bad.pinx"
expect_exit 1 "$pinx" unpack "$work/bad.pinx" "$work/x.png"
[ "$(head -n 1 "$work/err")" = "Wrong file type!" ] || fail "bad header: $(head -n 1 "$work/err")"

# pack --raw -> unpack gives the drawing back in pure black and white.
cat >"$work/box.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 160 120">
<rect width="160" height="120" fill="#f0f0f0"/>
<rect x="10" y="10" width="140" height="100" fill="#ffd0d0" stroke="#000" stroke-width="2"/></svg>
SVG
expect_exit 0 "$pinx" pack "$work/box.svg" "$work/Box.pinx" --kind 1 --raw
[ -s "$work/err" ] && fail "pack of thick lines warned: $(cat "$work/err")"
expect_exit 0 "$pinx" unpack "$work/Box.pinx" "$work/box.bmp" --repeat 3
tail -n 1 "$work/out" | grep -Eq '^median_ms=[0-9.]+$' || fail "no median line: $(tail -n 1 "$work/out")"
expect_exit 0 "$pinx" info "$work/Box.pinx"
grep -q 'blocks: 1407' "$work/out" || fail "info block count: $(cat "$work/out")"
grep -q 'stream: complete' "$work/out" || fail "info stream result"
grep -q 'PictureKind: 1' "$work/out" || fail "info kind"

# An SVG's reference to another file (here the drawing just unpacked) is dropped, never followed.
printf '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 160 120">
<image width="160" height="120" xlink:href="%s/box.bmp"/></svg>' "$work" >"$work/ref.svg"
expect_exit 0 "$pinx" pack "$work/ref.svg" "$work/Ref.pinx" --kind 3 --raw
grep -q '1 areas' "$work/out" || fail "the referenced file was drawn: $(cat "$work/out")"

# A thin line warns, on stderr, and still makes the file.
sed 's/stroke-width="2"/stroke-width="0.2"/' "$work/box.svg" >"$work/thin.svg"
expect_exit 0 "$pinx" pack "$work/thin.svg" "$work/Thin.pinx" --kind 3 --edition 5 --raw
grep -q '^warning:' "$work/err" || fail "thin line did not warn"

# --raw reads a raster file as an import does: a cut one is refused by name, nothing written.
head -c 5000 "$work/box.bmp" >"$work/cut.bmp"
expect_exit 1 "$pinx" pack "$work/cut.bmp" "$work/Cut.pinx" --raw
head -n 1 "$work/err" | grep -q 'cut.bmp' || fail "cut file with --raw: $(head -n 1 "$work/err")"
[ -e "$work/Cut.pinx" ] && fail "a cut file was packed with --raw"

# Cleaned by default: the same thin line comes out thick enough, without a warning; the
# threshold options belong to --raw; a page without lines is refused, and nothing written,
# unless it is the new-picture page.
mkdir "$work/cleaned"
expect_exit 0 "$pinx" pack "$work/thin.svg" "$work/cleaned/Thin.pinx"
[ -s "$work/err" ] && fail "cleaned thin line warned: $(cat "$work/err")"
grep -q '1600x1200, 2 areas' "$work/out" || fail "cleaned thin line: $(cat "$work/out")"
expect_exit 2 "$pinx" pack "$work/thin.svg" "$work/cleaned/x.pinx" --threshold 100
# --detail (how many areas a photo becomes) is 1..5 and no option of --raw; it reaches the helper.
expect_exit 2 "$pinx" pack "$work/thin.svg" "$work/cleaned/x.pinx" --detail 6
expect_exit 2 "$pinx" pack "$work/thin.svg" "$work/cleaned/x.pinx" --raw --detail 2
expect_exit 0 "$pinx" pack "$work/thin.svg" "$work/cleaned/Detail.pinx" --detail 5
grep -q '1600x1200, 2 areas' "$work/out" || fail "line drawing with --detail: $(cat "$work/out")"
printf '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 30"/>' >"$work/blank.svg"
expect_exit 1 "$pinx" pack "$work/blank.svg" "$work/cleaned/Blank.pinx"
head -n 1 "$work/err" | grep -q 'blank.svg' || fail "page without lines: $(head -n 1 "$work/err")"
[ -e "$work/cleaned/Blank.pinx" ] && fail "a page without lines was written"
expect_exit 0 "$pinx" pack "$work/blank.svg" "$work/cleaned/Blank.pinx" --kind 3
grep -q '1600x1200, 1 areas' "$work/out" || fail "blank new-picture page: $(cat "$work/out")"
printf 'not a picture' >"$work/text.png"
expect_exit 1 "$pinx" pack "$work/text.png" "$work/cleaned/Text.pinx"
head -n 1 "$work/err" | grep -q 'text.png' || fail "not an image: $(head -n 1 "$work/err")"

# An existing picture is never replaced silently; --force replaces it and drops its old colouring.
expect_exit 1 "$pinx" pack "$work/thin.svg" "$work/cleaned/Thin.pinx"
head -n 1 "$work/err" | grep -q -- '--force' || fail "existing target: $(head -n 1 "$work/err")"
printf 'old colouring' >"$work/cleaned/Thin.pinxv"
expect_exit 0 "$pinx" pack "$work/blank.svg" "$work/cleaned/Thin.pinx" --kind 3 --force
grep -q '1 areas' "$work/out" || fail "forced pack did not replace: $(cat "$work/out")"
[ -e "$work/cleaned/Thin.pinxv" ] && fail "the old colouring was left beside the new picture"
printf 'old colouring' >"$work/cleaned/Lone.pinxv"
expect_exit 1 "$pinx" pack "$work/thin.svg" "$work/cleaned/Lone.pinx"
[ -e "$work/cleaned/Lone.pinx" ] && fail "a picture was packed under a left-over colouring"
rm -rf "$work/cleaned"

# The library lists in display order, the new-picture page last; unreadable entries on stderr.
cp "$work/Box.pinx" "$work/apple.pinx"
mkdir "$work/folder.pinx"
# A FIFO is passed over, never waited on (timeout turns a hang into a failure).
mkfifo "$work/B.pinx"
expect_exit 1 timeout 60 "$pinx" list "$work"
[ "$(cat "$work/out" | tr '\n' ' ')" = "apple.pinx Box.pinx Thin.pinx " ] || fail "list: $(cat "$work/out" | tr '\n' ' ')"
head -n 1 "$work/err" | grep -q 'folder.pinx' || fail "list error: $(cat "$work/err")"

expect_exit 1 timeout 60 "$pinx" unpack "$work/B.pinx" "$work/x.png"
head -n 1 "$work/err" | grep -q 'Not a regular file' || fail "unpack of a FIFO: $(head -n 1 "$work/err")"
expect_exit 1 timeout 60 "$pinx" info "$work/B.pinx"
rm "$work/B.pinx"

# unpack reads the file named, never the other kind.
expect_exit 0 "$pinx" unpack "$fixtures/small-8bit.pinxv" "$work/state.png"
grep -q '9x7' "$work/out" || fail "colouring-state file: $(cat "$work/out")"
cp "$fixtures/small-8bit.pinxv" "$work/Box.pinxv"
expect_exit 0 "$pinx" unpack "$work/Box.pinx" "$work/box.png"
grep -q '1600x1200' "$work/out" || fail "picture file beside a colouring-state file: $(cat "$work/out")"

[ "$failures" = 0 ] && echo "pinx: all passed"
exit "$failures"
