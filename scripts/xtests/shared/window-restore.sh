# The maximised quit and restore of the checks window-restore-*.sh, sourced by them: a program
# maximised (Seqforge opens so on its first start; the others by a double click on the title bar),
# closed with Alt+F4 and started again, maximised; a double click on its title bar then restores
# it: its frame lies inside the screen, title bar included, and where it was before it was
# maximised (Seqforge, never normal in its first run, somewhere inside). Then the user maximises and
# restores it again and again by double clicks: each restore ends at that same frame, never as
# large as the screen. Seqforge and Costwise once more after the user moved and sized the window,
# then maximised it and quit: it comes back to that frame.
# With X_SHOTS set to a folder, screenshots go there.

# maximised WID: 0 when the window manager holds the window maximised.
maximised() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }

# wait_maximised WID yes|no: waits (10 s at most) until the window is, or is no more, maximised.
wait_maximised() {
  local k; for k in $(seq 40); do
    if maximised "$1"; then [ "$2" = yes ] && return 0; else [ "$2" = no ] && return 0; fi
    sleep 0.25
  done; return 1
}

# title_dblclick WID: a double click on the middle of the window's title bar, as a user's.
title_dblclick() {
  local f; f=($(x_frame "$1"))
  x_click $((f[0] + f[2] / 2)) $((f[1] + 8)) 2
}

# start PROGRAM: starts it in the current home and answers what a first start asks; the main
# window's id in MAIN.
start() {
  x_run "$1"
  x_wait_window "$X_PID" 60 >/dev/null || x_fail "$size: $1 showed no window"
  sleep 2
  x_settle "$X_PID"
  MAIN=$(x_main "$X_PID")
  [ -n "$MAIN" ] || x_fail "$size: $1 has no main window"
}

# quit PROGRAM: Alt+F4 on its main window, as a user closes it; fails unless it ends.
quit() {
  xdotool windowactivate --sync "$MAIN" >/dev/null 2>&1
  xdotool key alt+F4
  x_wait_exit "$X_PID" 30 || x_fail "$size: $1 did not end after Alt+F4"
}

# maximise_and_quit PROGRAM: maximised by a double click on its title bar, then Alt+F4.
maximise_and_quit() {
  title_dblclick "$MAIN"
  wait_maximised "$MAIN" yes || x_fail "$size: $1 was not maximised by a double click on its title bar"
  quit "$1"
}

# restored_frame PROGRAM STEP: the program started again maximised and restored by a double click
# on its title bar; its settled frame "X Y W H" in RESTORED; fails unless it lies inside the screen.
restored_frame() {
  start "$1"
  wait_maximised "$MAIN" yes || x_fail "$size: $1 did not start maximised ($2)"
  title_dblclick "$MAIN"
  wait_maximised "$MAIN" no || x_fail "$size: $1 stayed maximised after a double click on its title bar ($2)"
  local f; f=($(x_frame_settled "$MAIN"))
  [ -n "${X_SHOTS:-}" ] && x_shot "$X_SHOTS/window-restore-$1-$size-$2.png"
  (( f[0] >= 0 && f[1] >= 0 && f[0] + f[2] <= W && f[1] + f[3] <= H )) ||
    x_fail "$size: $1 restored at ${f[*]} ($2): not inside the ${W}x${H} screen"
  # Normal bounds smaller than the screen come back so, never as large as the screen.
  [ "$2" = screen-sized-bounds ] || (( f[2] < W || f[3] < H )) ||
    x_fail "$size: $1 restored as large as the screen (${f[*]}, $2)"
  RESTORED="${f[*]}"
}

# cycles PROGRAM FRAME: four maximise-and-restore cycles by double clicks on the title bar, each
# left to settle; fails unless every restore ends at FRAME.
cycles() {
  local i f
  for i in 1 2 3 4; do
    title_dblclick "$MAIN"
    wait_maximised "$MAIN" yes || x_fail "$size: $1 was not maximised again (cycle $i)"
    x_frame_settled "$MAIN" >/dev/null
    title_dblclick "$MAIN"
    wait_maximised "$MAIN" no || x_fail "$size: $1 stayed maximised (cycle $i)"
    f=$(x_frame_settled "$MAIN")
    [ "$f" = "$2" ] || x_fail "$size: $1 restored at $f in cycle $i, not at its normal frame $2"
  done
  echo "$size $1: 4 maximise-and-restore cycles, each back at $2"
}

# move_and_size: the user moves and sizes the main window; prints its settled frame.
move_and_size() {
  xdotool windowsize --sync "$MAIN" $((W * 2 / 3)) $((H * 2 / 3)) >/dev/null 2>&1
  xdotool windowmove --sync "$MAIN" $((W / 8)) $((H / 10)) >/dev/null 2>&1
  sleep 1
  x_frame_settled "$MAIN"
}

# restore_program PROGRAM: the maximised quit and restore above, in a fresh home on the current
# X server.
restore_program() {
  local prog=$1 before after moved again
  x_home
  start "$prog"
  # Seqforge opens maximised on its first start, the others as a normal window.
  if [ "$prog" = seqforge ]; then
    wait_maximised "$MAIN" yes || x_fail "$size: seqforge's first start is not maximised"
    quit "$prog"
    before=""
  else
    wait_maximised "$MAIN" no || x_fail "$size: $prog's first start is maximised"
    before=$(x_frame_settled "$MAIN")
    maximise_and_quit "$prog"
  fi
  restored_frame "$prog" second-start
  after=$RESTORED
  echo "$size $prog: before ${before:-(never normal)}, restored $after"
  [ -z "$before" ] || [ "$before" = "$after" ] ||
    x_fail "$size: $prog restored at $after, not where it was before it was maximised ($before)"
  cycles "$prog" "$after"

  # Traceview keeps the earlier bounds over a maximised quit; the others the user's last ones.
  if [ "$prog" != traceview ]; then
    moved=$(move_and_size)
    maximise_and_quit "$prog"
    restored_frame "$prog" after-a-move
    again=$RESTORED
    echo "$size $prog: moved to $moved, restored $again"
    [ "$moved" = "$again" ] || x_fail "$size: $prog restored at $again, not where the user had it ($moved)"
  fi
  quit "$prog"
}

# restore_check PROGRAM [MORE]: restore_program on a laptop's and a desktop's screen (1366x768,
# 1920x1080), each on a fresh X server; MORE, a function, runs after it on each screen. Sets size,
# W and H.
restore_check() {
  for size in 1366x768 1920x1080; do
    W=${size%x*}; H=${size#*x}
    x_start "$size"
    restore_program "$1"
    [ -z "${2:-}" ] || "$2"
    x_cleanup
  done
}
