#!/usr/bin/env bash
# Installs the Debian 12 packages Pinxel needs to build, run and test (as root, or through sudo).
set -euo pipefail
packages=(
  g++ cmake ninja-build ccache pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins qt6-image-formats-plugins qt6-translations-l10n
  zlib1g-dev libpng-dev
  libxcb1-dev
  libopencv-dev libopencv-core-dev libopencv-imgproc-dev libopencv-objdetect-dev libopencv-contrib-dev opencv-data
  libucl-dev libjpeg-dev bubblewrap libseccomp-dev libsdl2-mixer-dev libfluidsynth-dev fluidsynth timgm6mb-soundfont libasound2-dev
  fonts-liberation2 fonts-dejavu-core xdg-utils
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-apps x11-utils imagemagick poppler-utils python3
  dpkg-dev file desktop-file-utils appstream
  qt6-wayland weston
  emscripten node-acorn nodejs chromium lame
)
# The browser edition's npm comes with Debian's nodejs as its own package; a nodejs from
# elsewhere brings its npm along.
command -v npm >/dev/null 2>&1 || packages+=(npm)
if [ "${PINXEL_DEV_TOOLS:-0}" = 1 ]; then
  # Only for regenerating media, fuzzing, comparing speed with OpenCV and checking the package.
  # The Festival Czech voices speak the colour names (compare_voices.py weighs all four).
  packages+=(espeak-ng sox python3-mido fluid-soundfont-gm clang libclang-rt-14-dev librsvg2-bin lintian
             festival festival-czech festvox-czech-dita festvox-czech-krb festvox-czech-machac
             festvox-czech-ph)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 "${missing[@]}"
