#!/bin/sh
# Regenerates every file of Media/: the three interface clips, the spoken colour names
# and the songs. Deterministic: the same tools give the same bytes on every run.
# Needs Debian's python3 with python3-mido, sox,
# and festival with festival-czech and festvox-czech-dita for the colour names.
#
# Usage: tools/media/make_media.sh [OUTPUT_FOLDER]   (default: Media/ of the repository)
# Afterwards, tools/media/check_media.sh measures the result.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../Media}
python=/usr/bin/python3   # Debian's, which has mido; not whatever python is first on PATH
export PYTHONDONTWRITEBYTECODE=1

mkdir -p "$out"
# Start clean so that a renamed or dropped file does not linger.
rm -f "$out"/*.wav "$out"/*.mid

"$python" "$here/make_clips.py" "$out"
"$here/make_names.sh" "$out"
"$python" "$here/make_songs.py" "$out"
