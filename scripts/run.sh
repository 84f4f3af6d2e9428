#!/usr/bin/env bash
# Set up, build, and run the main job on the default data: for now the song summary of the demo song.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh" --build-dir "$top/build"
"$top/build/bin/sonavell-songinfo" "$top/build/bin/33H_R&P.mid"
