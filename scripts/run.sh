#!/usr/bin/env bash
# Fresh Debian 12: installs what is missing, builds and starts a program of the suite.
# Usage: scripts/run.sh [seqforge|traceview|seqmirror|toolhub|costwise] [arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prog=${1:-seqforge}
shift || true
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
exe="$root/build/bin/$prog"
if [ ! -x "$exe" ]; then
  echo "$prog is not built yet in this version of the suite."
  exit 0
fi
exec "$exe" "$@"
