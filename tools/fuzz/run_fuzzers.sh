#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each one for a while at low priority, with a memory limit of 512 MB: a reader that makes
# far more of its input than the input holds is a finding, like a crash or a hang.
#   tools/fuzz/run_fuzzers.sh [--build-dir DIR] [--seconds N] [HARNESS...]
# Corpora grow in DIR/corpus/HARNESS (seeded from tools/fuzz/seeds and the shipped songs);
# findings go to DIR/findings/HARNESS/. Prints one line of figures per harness; exit 1 on findings.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build_dir="$top/build-fuzz"
seconds=60
harnesses=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build_dir=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    -*) echo "run_fuzzers.sh: unknown option $1" >&2; exit 2 ;;
    *) harnesses+=("$1"); shift ;;
  esac
done
all=(midi_reader_fuzz arrangement_file_fuzz arrangement_tracks_fuzz ini_file_fuzz settings_fuzz id3v2_fuzz sf2_reader_fuzz)
[ ${#harnesses[@]} -gt 0 ] || harnesses=("${all[@]}")

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONAVELL_FUZZ=ON \
  "${launcher[@]}" >/dev/null
nice -n 19 cmake --build "$build_dir" -j4 --target "${harnesses[@]}"

found=0
for h in "${harnesses[@]}"; do
  corpus="$build_dir/corpus/$h"
  findings="$build_dir/findings/$h"
  mkdir -p "$corpus" "$findings"
  seeds=()
  case "$h" in
    midi_reader_fuzz) seeds=("$top"/data/*.mid) ;;
    arrangement_*) seeds=("$top"/tools/fuzz/seeds/svl/*) ;;
    ini_file_fuzz) seeds=("$top"/tools/fuzz/seeds/ini/* "$top"/tools/fuzz/seeds/svl/*) ;;
    settings_fuzz) seeds=("$top"/tools/fuzz/seeds/ini/*) ;;
    id3v2_fuzz) seeds=("$top"/tools/fuzz/seeds/mp3/*) ;;
    sf2_reader_fuzz) seeds=("$top"/tools/fuzz/seeds/soundfont/*) ;;
  esac
  for seed in "${seeds[@]}"; do
    [ -e "$corpus/$(basename "$seed")" ] || cp "$seed" "$corpus"/
  done
  log="$build_dir/findings/$h.log"
  stamp="$build_dir/findings/$h.started"
  touch "$stamp"
  # -timeout: an input that takes a minute is a hang (wall time: at low priority on a busy machine
  # an input of a second may take ten); -rss_limit_mb also caps single allocations. A small
  # quarantine keeps freed memory out of the measured peak.
  ASAN_OPTIONS=quarantine_size_mb=16 nice -n 19 "$build_dir/bin/$h" "$corpus" -max_total_time="$seconds" \
    -rss_limit_mb=512 -timeout=60 -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1 || true
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  # This run's crashes, leaks, time-outs and out-of-memory inputs (slow units are only noted).
  crashes=$(find "$findings" -maxdepth 1 -type f -newer "$stamp" ! -name 'slow-unit-*' | wc -l)
  slow=$(find "$findings" -maxdepth 1 -type f -newer "$stamp" -name 'slow-unit-*' | wc -l)
  peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
  echo "$h: seconds=$seconds runs=${runs:-0} cov=${cov:-0} ft=${ft:-0} corpus=$(ls "$corpus" | wc -l) peak_rss_mb=${peak:-0} findings=$crashes slow=$slow"
  [ "$crashes" -eq 0 ] || found=1
done
exit $found
