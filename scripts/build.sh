#!/usr/bin/env bash
# Configures (once) and builds the suite. Usage: scripts/build.sh [build-dir] [extra cmake args]
# build/      : the programs, their tests and the benchmarks
# build-asan/ : Qt-free layers and their tests under AddressSanitizer + UBSan (SUITE_SANITIZE=ON)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)
# ccache hits across clones: paths relative to the source root, working folder not hashed.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
# Configured once; options given again are applied to an existing folder too.
if [ ! -f "$dir/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S "$root" -B "$dir" -G Ninja "$@"
fi
cmake --build "$dir" -j "$jobs"
