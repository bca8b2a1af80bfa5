#!/usr/bin/env bash
# Fresh Debian 12: installs what is missing, builds everything and runs every test, first the
# normal build and the checks of the real programs on Xvfb with openbox (scripts/xtests/), then
# the whole suite again (windows offscreen) under AddressSanitizer, LeakSanitizer and UBSan,
# then every fuzz target (clang, build-fuzz/) over its seeds and kept findings and for 20 s.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc 2>/dev/null || echo 2)

"$root/scripts/build.sh" "$root/build"
(cd "$root/build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
# What only a real X server and window manager show: keys through the server, frames, sizes.
"$root/scripts/xtest.sh" "$root/build"

"$root/scripts/build.sh" "$root/build-asan" -DSUITE_QT=ON -DSUITE_SANITIZE=ON -DSUITE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
# The programs the tests start inherit these settings too.
(cd "$root/build-asan" && \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp":print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$jobs")

# A packager's plain clang build must not be a fuzzing build (its sanitizers abort on any finding).
plain=$(mktemp -d)
CC=clang CXX=clang++ cmake -S "$root" -B "$plain" -G Ninja -DSUITE_QT=OFF >/dev/null
grep -qx 'SUITE_FUZZ:BOOL=OFF' "$plain/CMakeCache.txt" || { echo "A plain clang build turns SUITE_FUZZ on" >&2; exit 1; }
rm -rf "$plain"

"$root/scripts/fuzz.sh" 20
