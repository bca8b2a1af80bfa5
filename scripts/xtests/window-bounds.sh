# Toolhub and Seqmirror keep their window's outer size ("Width", "Height") and come back where
# and as large as they were closed: three starts in one fresh home, each closed normally with
# no change, give the same outer frame. A stored outer size taken for the client size grows the
# window (or, at the screen's edge, moves it) by the window manager's frame at every start.
x_start 1366x768
for prog in toolhub seqmirror; do
  x_home
  frames=()
  for start in 1 2 3; do
    x_run "$prog"
    pid=$X_PID
    x_wait_window "$pid" 30 >/dev/null || x_fail "$prog: no window at start $start"
    x_settle "$pid"
    main=$(x_main "$pid")
    [ -n "$main" ] || x_fail "$prog: no main window at start $start"
    frames+=("$(x_frame_settled "$main")")
    # The window manager's own close key, as a user presses it (through the X server).
    xdotool windowactivate --sync "$main" >/dev/null 2>&1
    xdotool key alt+F4
    x_wait_exit "$pid" 20 || x_fail "$prog: did not end after alt+F4 at start $start"
  done
  echo "$prog: ${frames[0]} | ${frames[1]} | ${frames[2]}"
  [ "${frames[0]}" = "${frames[1]}" ] && [ "${frames[1]}" = "${frames[2]}" ] ||
    x_fail "$prog: the frame moved or changed size over three starts: ${frames[0]} -> ${frames[1]} -> ${frames[2]}"
done
