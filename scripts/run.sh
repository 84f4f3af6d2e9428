#!/usr/bin/env bash
# Set up, build, and run the main job on the default data: the program with the demo song. Without a
# display (no DISPLAY or WAYLAND_DISPLAY) the demo song is rendered with the default SoundFont to a
# WAV file instead.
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
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/sonavell64" "$song"
fi
echo "No display (DISPLAY and WAYLAND_DISPLAY are not set): rendering the demo song to a WAV file instead."
mkdir -p "$top/build/out"
out="$top/build/out/33H_R&P.wav"
"$bin/sonavell-render" --soundfont "$sf" --out "$out" "$song"
echo "The demo song is rendered to: $out"
