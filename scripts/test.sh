#!/usr/bin/env bash
# The whole test suite: set up, build, run every test; then all of them again (windows included),
# each in a process of its own, under AddressSanitizer + UndefinedBehaviorSanitizer; then the
# threaded parts (workers, sequencer, mixer, live and MP3 threads, the device and event stand-ins)
# and the window tests that play through the windows (MIDI and MP3 songs, a playlist, karaoke, live
# mode, what the windows change meanwhile) under ThreadSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
# Many window tests wait on playback in real time: twice as many tests as cores keep them busy.
test_jobs=$((jobs * 2))
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$top}" CCACHE_NOHASHDIR=1
# The window tests precompile their common headers: the cache takes those with this sloppiness.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"

bash "$top/scripts/setup.sh" --build-dir "$top/build"
# Here each GoogleTest program runs as one process with its tests in a random order (the seed is
# printed for a rerun): no test may lean on what another left in program-wide objects. The
# sanitizer tree below runs each test in a process of its own. ctest runs the windows and tools.
gtest_programs=$(cd "$top/build" && ls bin/*_tests)
seed=$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))
echo "GoogleTest programs with their tests shuffled: --gtest_random_seed=$seed"
(cd "$top/build" && echo "$gtest_programs" | SONAVELL_SOURCE_DIR="$top" \
   xargs -P"$jobs" -I{} env {} --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1)
gtest_labels=$(echo $gtest_programs | sed 's|bin/||g' | tr ' ' '|')
(cd "$top/build" && ctest --output-on-failure -j"$test_jobs" -LE "^($gtest_labels)\$")

bash "$top/scripts/setup.sh" --build-dir "$top/build-asan" --sanitize
(cd "$top/build-asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
   UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j"$test_jobs")

cmake -S "$top" -B "$top/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONAVELL_TSAN=ON \
  $(command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake --build "$top/build-tsan" --target tsan_tests
(cd "$top/build-tsan" && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
   ctest --output-on-failure -j"$test_jobs" -L '^(synth_tests|platform_tests|browser_core_tests|tsan_tests)$')
