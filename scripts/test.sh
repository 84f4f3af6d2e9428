#!/usr/bin/env bash
# The whole test suite: set up, build, run every test; then the engine again under
# AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

bash "$top/scripts/setup.sh" --build-dir "$top/build"
(cd "$top/build" && ctest --output-on-failure -j"$jobs")

bash "$top/scripts/setup.sh" --build-dir "$top/build-asan" --sanitize
(cd "$top/build-asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
   UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j"$jobs")
