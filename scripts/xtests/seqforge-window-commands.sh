# Seqforge's window commands as a user meets them, on a laptop's and a desktop's screen: a project of
# the demo pair opened at start and one of its bases changed with the keyboard; the contig window's
# own close button in its title bar, clicked with the mouse, asks whether to save, and after Escape
# a click on the same spot, the pointer not moved, asks again, every time. Then a second project
# opened by Ctrl+O and Window > Cascade from the keyboard: both contig windows inside the area, at
# least half its size, each one title bar below the other. Last, Alt+F4 on the main window asks for
# the edited window while both windows are still open, and Escape keeps both and the program.
# With X_SHOTS set to a folder, screenshots go there.

# box_shown SECONDS: 0 when a message box of the program is open within that time.
box_shown() {
  local k; for k in $(seq $(( $1 * 4 ))); do
    x_drive windows | grep -q QMessageBox && return 0; sleep 0.25
  done; return 1
}

# box_gone: fails the check unless no message box is open within 5 s.
box_gone() {
  local k; for k in $(seq 20); do
    x_drive windows | grep -q QMessageBox || return 0; sleep 0.25
  done; x_fail "$size: the box did not close: $(x_drive windows)"
}

for size in 1366x768 1920x1080; do
  x_start "$size"
  x_home
  first=$(x_demo_project first) || x_fail "$size: no project: $first"
  second=$(x_demo_project second) || x_fail "$size: no project: $second"

  x_seqforge_open "$first"
  main=$(x_main "$X_PID")
  xdotool windowactivate --sync "$main" || x_fail "$size: the main window cannot be activated"
  # Space turns the base under the grid's cursor into a gap: an edit not saved yet.
  x_drive "focus Grid" >/dev/null || x_fail "$size: the grid takes no focus"
  xdotool key space
  sleep 0.5

  box=$(x_drive "closebox TFrmGrid") || x_fail "$size: no close button: $box"
  [[ $box =~ ^(-?[0-9]+),(-?[0-9]+)\ ([0-9]+)x([0-9]+)$ ]] || x_fail "$size: cannot read '$box'"
  cx=$((BASH_REMATCH[1] + BASH_REMATCH[3] / 2)); cy=$((BASH_REMATCH[2] + BASH_REMATCH[4] / 2))
  x_mdi_click "$cx" "$cy"
  box_shown 10 || x_fail "$size: the close button did not ask: $(x_drive mdi)"
  [ -n "${X_SHOTS:-}" ] && x_shot "$X_SHOTS/window-commands-$size-close-asks.png"
  for click in 2 3; do
    xdotool key Escape
    box_gone
    sleep 0.5
    # The pointer stays where it was: a click as a user's on the same spot.
    xdotool click 1
    box_shown 5 || x_fail "$size: click $click on the close button after Escape did not ask: $(x_drive mdi)"
  done
  xdotool key Escape
  box_gone
  [ "$(x_contig_frames | grep -c .)" = 1 ] || x_fail "$size: the contig window went: $(x_drive mdi)"
  echo "$size: the title bar's close button asked at every click, also right after Escape"

  x_seqforge_ctrl_o "$second" 2
  [ "$(x_contig_frames | grep -c .)" = 2 ] || x_fail "$size: the second project opened no window: $(x_drive mdi)"

  xdotool windowactivate --sync "$main" >/dev/null 2>&1
  xdotool key alt+w
  sleep 0.5
  x_drive menu | grep -q '^\*\?Cascade' || x_fail "$size: no Window menu: $(x_drive menu)"
  xdotool key c
  sleep 1
  answer=$(x_drive mdi)
  area=($(x_mdi_area "$answer"))
  echo "$size, cascaded: $answer"
  last=-100
  while read -r x y w h state; do
    [ "$state" = normal ] || x_fail "$size: a cascaded contig window is $state"
    (( x >= 0 && y >= 0 && x + w <= area[0] && y + h <= area[1] )) \
      || x_fail "$size: a cascaded contig window at $x,$y ${w}x$h leaves the ${area[0]}x${area[1]} area"
    (( 2 * w >= area[0] && 2 * h >= area[1] )) \
      || x_fail "$size: a cascaded contig window of ${w}x$h is less than half the ${area[0]}x${area[1]} area"
    (( y >= last + 15 )) || x_fail "$size: a cascaded contig window at y $y hides the title bar of the one at y $last"
    last=$y
  done < <(x_contig_frames)
  [ -n "${X_SHOTS:-}" ] && x_shot "$X_SHOTS/window-commands-$size-cascade.png"
  echo "$size: Cascade left both contig windows inside the area, at least half its size, a title bar apart"

  xdotool windowactivate --sync "$main" >/dev/null 2>&1
  xdotool key alt+F4
  box_shown 10 || x_fail "$size: closing the program asked nothing: $(x_drive windows)"
  [ "$(x_contig_frames | grep -c .)" = 2 ] || x_fail "$size: a contig window closed before the question: $(x_drive mdi)"
  xdotool key Escape
  box_gone
  sleep 0.5
  kill -0 "$X_PID" 2>/dev/null || x_fail "$size: the program ended after Escape"
  [ "$(x_contig_frames | grep -c .)" = 2 ] || x_fail "$size: Escape did not keep both contig windows: $(x_drive mdi)"
  echo "$size: closing the program asked while both windows were open; Escape kept both and the program"
  x_cleanup
done
