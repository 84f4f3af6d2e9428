#!/usr/bin/env bash
# Set up, build, and run the main job on the default data: the demo song rendered with the default
# SoundFont to a WAV file.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh" --build-dir "$top/build"
bin="$top/build/bin"
# The data folder: $XDG_DATA_HOME/Sonavell64 when it exists, else the program folder.
data="${XDG_DATA_HOME:-$HOME/.local/share}/Sonavell64"
[ -d "$data" ] || data="$bin"
sf="$data/Velorin2.sf2"
[ -f "$sf" ] || sf="$bin/Velorin2.sf2"
song="$data/33H_R&P.mid"
[ -f "$song" ] || song="$bin/33H_R&P.mid"
mkdir -p "$top/build/out"
out="$top/build/out/33H_R&P.wav"
"$bin/sonavell-render" --soundfont "$sf" --out "$out" "$song"
echo "The demo song is rendered to: $out"
