#!/usr/bin/env bash
# Renders the long multi-channel songs of the shared test data and the demo song with the same
# SoundFont (Debian's FluidR3 GM) to WAV files as fast as possible, with our renderer (1 worker and
# the default worker count), fluidsynth (fast render, reverb and chorus off) and timidity (WAV
# output), and prints per song the wall time and peak memory of each, and the ratios ours over theirs.
# Usage: bench/render/compare.sh [BUILD_DIR]   (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
render="$build/bin/sonavell-render"
sf=/usr/share/sounds/sf2/FluidR3_GM.sf2

need=()
command -v fluidsynth >/dev/null 2>&1 || need+=(fluidsynth)
command -v timidity >/dev/null 2>&1 || need+=(timidity)
[ -x /usr/bin/time ] || need+=(time)
[ -f "$sf" ] || need+=(fluid-soundfont-gm)
if [ ${#need[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${need[@]}"
fi
[ -x "$render" ] || { echo "build $render first (scripts/setup.sh)" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Prints "seconds peak_kib" of a command run with its output thrown away.
measure() {
  /usr/bin/time -f "%e %M" -o "$out/time" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; echo "nan nan"; return; }
  cat "$out/time"
}

songs=()
for f in "$top/../shared/testdata/bench/"*.mid; do [ -f "$f" ] && songs+=("$f"); done
songs+=("$top/data/33H_R&P.mid")

printf "%-16s %10s %10s %10s %10s | %8s %8s %8s %8s %8s\n" song ours1_s oursN_s fluid_s timid_s \
  fs/o1 fs/oN tm/oN memO/F memO/T
for song in "${songs[@]}"; do
  name=$(basename "$song" .mid)
  read -r o1 m1 < <(measure "$render" --soundfont "$sf" --workers 1 --out "$out/o1.wav" "$song")
  read -r oN mN < <(measure "$render" --soundfont "$sf" --out "$out/oN.wav" "$song")
  read -r fl mf < <(measure fluidsynth -ni -q -R 0 -C 0 -r 44100 -T wav -F "$out/fs.wav" "$sf" "$song")
  read -r tm mt < <(measure timidity -idq -Ow -s 44100 -x "soundfont $sf" -o "$out/tm.wav" "$song")
  # A synthesizer that gave up on the file early (its WAV far shorter than ours) has no speed to
  # compare: its time is shown, its ratio is not.
  size() { stat -c %s "$1" 2>/dev/null || echo 0; }
  ours_bytes=$(size "$out/oN.wav")
  for who in fs tm; do
    if [ "$(size "$out/$who.wav")" -lt $((ours_bytes * 9 / 10)) ]; then
      echo "$name: $who wrote less than 90% of our length; its ratio is left out" >&2
      [ "$who" = fs ] && fl=nan || tm=nan
    fi
  done
  rm -f "$out/fs.wav" "$out/tm.wav"
  # Speed ratios are theirs-time over ours-time (above 1: ours faster); memory is ours over theirs.
  awk -v n="$name" -v o1="$o1" -v oN="$oN" -v fl="$fl" -v tm="$tm" -v mN="$mN" -v mf="$mf" -v mt="$mt" '
    function ratio(a, b) { return (a != "nan" && b != "nan" && b + 0 > 0) ? sprintf("%.2f", a / b) : "-" }
    BEGIN { printf "%-16s %10s %10s %10s %10s | %8s %8s %8s %8s %8s\n", n, o1, oN, fl, tm,
            ratio(fl, o1), ratio(fl, oN), ratio(tm, oN), ratio(mN, mf), ratio(mN, mt) }'
done
