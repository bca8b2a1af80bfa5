#!/usr/bin/env bash
# Builds and runs the benchmarks (by hand only; CI never runs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
for b in "$root"/build/bench/bench_*; do
  # Only the programs: the build keeps folders (bench_*_autogen) beside them.
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
