#!/usr/bin/env bash
# Fresh Debian 12: installs what is missing, builds everything and runs every test, first the
# normal build, then the Qt-free layers again under AddressSanitizer/LeakSanitizer and UBSan,
# then every fuzz target (clang, build-fuzz/) over its seeds and kept findings and for 20 s.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc 2>/dev/null || echo 2)

"$root/scripts/build.sh" "$root/build"
(cd "$root/build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

"$root/scripts/build.sh" "$root/build-asan" -DSUITE_QT=OFF -DSUITE_SANITIZE=ON -DSUITE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd "$root/build-asan" && \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$jobs")

"$root/scripts/fuzz.sh" 20
