# Costwise comes back where it was after a maximised quit, on a laptop's and a desktop's screen,
# each in a fresh home: restored to the frame it had before it was maximised, over four
# maximise-and-restore cycles, and after the user moved and sized it (shared/window-restore.sh).
# Also from the bounds an earlier version wrote for a maximised window (its client as large as the
# screen below the title bar): restored, its frame lies on the screen.
. "$ROOT/scripts/xtests/shared/window-restore.sh"

screen_sized_bounds() {
  x_home
  mkdir -p "$HOME/.local/share/Costwise"
  printf '[Window]\nMaximized=1\nLeft=0\nTop=19\nClientWidth=%d\nClientHeight=%d\n' "$W" $((H - 19)) \
    > "$HOME/.local/share/Costwise/Costwise.ini"
  restored_frame costwise screen-sized-bounds
  echo "$size costwise: screen-sized bounds restored at $RESTORED"
  quit costwise
}

restore_check costwise screen_sized_bounds
