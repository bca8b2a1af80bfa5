# Traceview comes back where it was after a maximised quit, on a laptop's and a desktop's screen,
# each in a fresh home: restored to the frame it had before it was maximised, also over four
# maximise-and-restore cycles (shared/window-restore.sh).
. "$ROOT/scripts/xtests/shared/window-restore.sh"
restore_check traceview
