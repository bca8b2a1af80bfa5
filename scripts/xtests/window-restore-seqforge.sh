# Seqforge comes back where it was after a maximised quit, on a laptop's and a desktop's screen,
# each in a fresh home: restored after its maximised first start, over four maximise-and-restore
# cycles, and after the user moved and sized it (shared/window-restore.sh).
. "$ROOT/scripts/xtests/shared/window-restore.sh"
restore_check seqforge
