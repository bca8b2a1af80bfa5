#!/usr/bin/env bash
# Runs the checks of scripts/xtests/ against the programs of a build, each in its own shell on a
# private X server with a window manager (Xvfb, openbox): what only a real X server and window
# manager show (keys as they travel through the server, frames, sizes). A check is a bash file that
# uses the functions of scripts/xharness.sh and exits non-zero on a fault.
# Usage: scripts/xtest.sh [build-dir] [check...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift || true
for tool in Xvfb openbox xdotool xwininfo xprop scrot; do
  command -v "$tool" >/dev/null || { echo "xtest: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
checks=("$@")
if [ ${#checks[@]} -eq 0 ]; then shopt -s nullglob; checks=("$root"/scripts/xtests/*.sh); shopt -u nullglob; fi
failed=0
for check in "${checks[@]}"; do
  [ -f "$check" ] || check="$root/scripts/xtests/${check%.sh}.sh"  # a check by its name, with or without .sh
  name=$(basename "$check" .sh)
  start=$SECONDS
  if BUILD="$build" ROOT="$root" X_CHECK="$name" \
       timeout -k 10 300 bash -c 'set -uo pipefail; . "$ROOT/scripts/xharness.sh"; . "$1"' _ "$check"; then
    echo "xtest $name: passed ($((SECONDS-start)) s)"
  else
    echo "xtest $name: FAILED ($((SECONDS-start)) s)"; failed=1
  fi
done
exit $failed
