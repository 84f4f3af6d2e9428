#!/usr/bin/env bash
# Renders the long multi-channel songs of the shared test data and the demo song with the same
# SoundFont (Debian's FluidR3 GM) to WAV files as fast as possible, with our renderer (the default
# worker count and fixed counts), fluidsynth (fast render, reverb and chorus off) and timidity (WAV
# output), and prints per song the median wall and CPU seconds of each and the ratios between them.
# With --busy K the whole comparison runs again with K CPU-bound processes beside every run
# (started and ended here), as a desktop is never idle; --busy 1,4 runs it idle, with 1 and with 4.
#
# Usage: bench/render/compare.sh [--busy K[,K...]] [--runs N] [--fixed "1 2 4 8"] [--songs DIR] [BUILD_DIR]
#   BUILD_DIR    where bin/sonavell-render is (build)
#   --songs DIR  the long songs (../shared/testdata/bench beside the main checkout)
#   --runs N     runs of each command per song and load, taken in turn; the median is shown (3)
#   --fixed ...  the fixed worker counts to compare the default with (1, 2, 4, 6 and 8, up to the
#                processors); 1 is always among them, for the CPU ratio
#
# Columns: ours = the default worker count; best = the fastest fixed count (count:seconds);
# fs/o, tm/o = fluidsynth's and timidity's wall seconds over ours (above 1: ours faster);
# fsC/oC, tmC/oC = the same for CPU seconds; o/best = ours over the best fixed count (wall);
# oC/o1C = our CPU seconds over those of one worker; memO/F, memO/T = peak memory ours over theirs.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
busy=""
runs=3
fixed=""
songdir=""
build=$top/build
while [ $# -gt 0 ]; do
  case "$1" in
    --busy) busy=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --fixed) fixed=$2; shift 2 ;;
    --songs) songdir=$2; shift 2 ;;
    -*) echo "compare.sh: unknown option $1" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done
case "${busy//,/}$runs" in *[!0-9]*) echo "compare.sh: --busy and --runs take whole numbers" >&2; exit 2 ;; esac
[ "$runs" -ge 1 ] || runs=1
render="$build/bin/sonavell-render"
sf=/usr/share/sounds/sf2/FluidR3_GM.sf2
cores=$(nproc)
if [ -z "$fixed" ]; then
  for n in 1 2 4 6 8; do [ "$n" -le "$cores" ] && fixed="$fixed $n"; done
fi
case " $fixed " in *" 1 "*) ;; *) fixed="1 $fixed" ;; esac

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
spinners=()
stop_spinners() {
  for pid in "${spinners[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${spinners[@]}"; do wait "$pid" 2>/dev/null || true; done
  spinners=()
}
trap 'stop_spinners; rm -rf "$out"' EXIT
start_spinners() {
  for ((i = 0; i < $1; i++)); do
    sh -c 'while :; do :; done' &
    spinners+=($!)
  done
}

# Appends "wall cpu peak_kib" of one run of a command (its output thrown away) to a file; a
# failed run appends "nan nan nan".
measure() {
  local file=$1
  shift
  if /usr/bin/time -f "%e %U %S %M" -o "$out/time" "$@" >/dev/null 2>&1; then
    awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$out/time" >>"$file"
  else
    echo "failed: $*" >&2
    echo "nan nan nan" >>"$file"
  fi
}

# The median of column c of a file of runs ("nan" when a run failed).
median() {
  [ -s "$1" ] || { echo nan; return; }
  if awk -v c="$2" '$c == "nan" { bad = 1 } END { exit !bad }' "$1"; then echo nan; return; fi
  awk -v c="$2" '{ print $c }' "$1" | sort -g | awk '{ v[NR] = $1 } END {
      print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

if [ -z "$songdir" ]; then
  # Beside the checkout, or beside the main checkout when this is a worktree of it.
  common=$(git -C "$top" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || echo "$top/.git")
  for d in "$top/../shared/testdata/bench" "$(dirname "$common")/../shared/testdata/bench"; do
    [ -d "$d" ] && { songdir=$d; break; }
  done
fi
songs=()
for f in "${songdir:-/nonexistent}"/*.mid; do [ -f "$f" ] && songs+=("$f"); done
songs+=("$top/data/33H_R&P.mid")

loads=(0)
for k in ${busy//,/ }; do [ "$k" -gt 0 ] && loads+=("$k"); done

echo "processors: $cores; runs per command: $runs (median); fixed worker counts:$fixed"
printf "%-14s %4s %7s %6s %9s %7s %7s | %6s %6s %6s %6s %6s %6s %6s %6s\n" song busy ours_s oursC best fluid_s timid_s \
  fs/o tm/o fsC/oC tmC/oC o/best oC/o1C memO/F memO/T
for load in "${loads[@]}"; do
  start_spinners "$load"
  for song in "${songs[@]}"; do
    name=$(basename "$song" .mid)
    rm -f "$out"/*.runs
    for ((r = 0; r < runs; r++)); do
      measure "$out/ours.runs" "$render" --soundfont "$sf" --out "$out/o.wav" "$song"
      for n in $fixed; do
        measure "$out/fixed$n.runs" "$render" --soundfont "$sf" --workers "$n" --out "$out/o$n.wav" "$song"
      done
      measure "$out/fs.runs" fluidsynth -ni -q -R 0 -C 0 -r 44100 -T wav -F "$out/fs.wav" "$sf" "$song"
      measure "$out/tm.runs" timidity -idq -Ow -s 44100 -x "soundfont $sf" -o "$out/tm.wav" "$song"
    done
    # A synthesizer that gave up on the file early (its WAV far shorter than ours) has no speed to
    # compare: its time is shown, its ratios are not.
    size() { stat -c %s "$1" 2>/dev/null || echo 0; }
    ours_bytes=$(size "$out/o.wav")
    fs_ok=1 tm_ok=1
    [ "$(size "$out/fs.wav")" -lt $((ours_bytes * 9 / 10)) ] && { echo "$name: fluidsynth wrote less than 90% of our length; its ratios are left out" >&2; fs_ok=0; }
    [ "$(size "$out/tm.wav")" -lt $((ours_bytes * 9 / 10)) ] && { echo "$name: timidity wrote less than 90% of our length; its ratios are left out" >&2; tm_ok=0; }
    best="" bestWall=""
    for n in $fixed; do
      w=$(median "$out/fixed$n.runs" 1)
      if [ "$w" != nan ] && { [ -z "$bestWall" ] || awk -v a="$w" -v b="$bestWall" 'BEGIN { exit !(a < b) }'; }; then
        best=$n bestWall=$w
      fi
    done
    awk -v n="$name" -v load="$load" -v ow="$(median "$out/ours.runs" 1)" -v oc="$(median "$out/ours.runs" 2)" \
      -v om="$(median "$out/ours.runs" 3)" -v o1c="$(median "$out/fixed1.runs" 2)" -v best="$best" -v bw="$bestWall" \
      -v fw="$(median "$out/fs.runs" 1)" -v fc="$(median "$out/fs.runs" 2)" -v fm="$(median "$out/fs.runs" 3)" \
      -v tw="$(median "$out/tm.runs" 1)" -v tc="$(median "$out/tm.runs" 2)" -v tmm="$(median "$out/tm.runs" 3)" \
      -v fsok="$fs_ok" -v tmok="$tm_ok" '
      function ratio(a, b, ok) { return (ok && a != "nan" && b != "nan" && b + 0 > 0) ? sprintf("%.2f", a / b) : "-" }
      BEGIN {
        printf "%-14s %4d %7s %6s %9s %7s %7s | %6s %6s %6s %6s %6s %6s %6s %6s\n", n, load, ow, oc,
          (best == "" ? "-" : best ":" bw), fw, tw, ratio(fw, ow, fsok), ratio(tw, ow, tmok), ratio(fc, oc, fsok),
          ratio(tc, oc, tmok), ratio(ow, bw, best != ""), ratio(oc, o1c, 1), ratio(om, fm, 1), ratio(om, tmm, 1) }'
    rm -f "$out"/*.wav
  done
  stop_spinners
done
