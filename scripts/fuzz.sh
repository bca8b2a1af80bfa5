#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ (SUITE_FUZZ: libFuzzer, ASan, UBSan), writes
# their seeds, replays every seed and kept finding once, then fuzzes each target for a while.
# Usage: scripts/fuzz.sh [seconds per target, default 20] [target names without "fuzz_"...]
# Any crash, leak, UBSan report or time-out fails the run; its input is left in
# build-fuzz/findings/ (keep it in fuzz/findings/<target>/ once the reader is mended). FUZZ_JOBS sets
# how many targets run at once (default: one a core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
shift || true
dir=$root/build-fuzz
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DSUITE_FUZZ=ON -DSUITE_QT=OFF -DSUITE_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$dir" -j "$jobs" --target fuzz_targets

rm -rf "$dir/seeds" "$dir/findings"
mkdir -p "$dir/findings"
"$dir/fuzz/fuzz_seeds" "$dir/seeds"
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for f in "$root"/fuzz/fuzz_*.cpp; do
    n=$(basename "$f" .cpp)
    targets+=("${n#fuzz_}")
  done
fi

# Readers that take a file name read and write scratch files: keep them in memory where we can.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_one() {
  local t=$1 seconds=$2 dir=$3 root=$4
  local kept=$root/fuzz/findings/$t log=$dir/findings/$t.log
  mkdir -p "$dir/corpus/$t"
  local dirs=("$dir/seeds/$t")
  [ -d "$kept" ] && dirs+=("$kept")
  local opts=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$dir/findings/$t-" -print_final_stats=1)
  if ! "$dir/fuzz/fuzz_$t" "${opts[@]}" -runs=0 "${dirs[@]}" > "$log" 2>&1 ||
     ! "$dir/fuzz/fuzz_$t" "${opts[@]}" -max_total_time="$seconds" "$dir/corpus/$t" "${dirs[@]}" >> "$log" 2>&1; then
    echo "fuzz_$t FAILED:"
    tail -n 60 "$log"
    return 1
  fi
  echo "fuzz_$t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' <(tac "$log") | grep -o '[0-9]*$') runs, no finding"
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$dir" "$root"
