# Seqforge keeps the places the user gives its windows over restarts, on a laptop's and a desktop's
# screen: the Settings window moved by the user, the reverse-complement tool (an MDI child) dragged
# by its title bar and left open at the quit, the Project Manager dragged toward the lower right of
# the maximised main window's area (where the smaller area of its normal size could not hold it),
# and the tasks panel dragged by its logo strip over the maximised main window. After each of two
# restarts (Alt+F4, then started again) the Settings window's frame, the tool's and the Project
# Manager's frames in the MDI area and the panel lie exactly where they were.
# With X_SHOTS set to a folder, screenshots go there.

# xy TEXT NAME: "X Y" of the first "NAME X,Y WxH" in an answer of x_drive geom.
xy() { sed -n "s/^ *$2 \(-\?[0-9]*\),\(-\?[0-9]*\) [0-9]*x[0-9]* .*/\1 \2/p" <<<"${1%%;*}"; }
# window TEXT: the corner of the widget of an answer of x_drive geom in its window's client.
window() { sed -n 's/.* window \(-\?[0-9]*\),\(-\?[0-9]*\).*/\1 \2/p' <<<"${1%%;*}"; }

# start: Seqforge (driven) started in the current home, the boxes of a first start answered; the
# main window's id in MAIN.
start() {
  x_run_driven seqforge
  x_wait_window "$X_PID" 60 >/dev/null || x_fail "$size: seqforge showed no window"
  sleep 2
  x_settle "$X_PID"
  MAIN=$(x_main "$X_PID")
  [ -n "$MAIN" ] || x_fail "$size: seqforge has no main window"
  x_drive "wait frmTasks" >/dev/null || x_fail "$size: no tasks panel at the start"
  sleep 2  # the first start blinks the tutorial button
}

# key KEYS: the keys pressed in the main window.
key() { xdotool windowactivate --sync "$MAIN" >/dev/null 2>&1; xdotool key "$1"; sleep 1.5; }

# settings_frame: Ctrl+T; the Settings window's settled frame.
settings_frame() {
  key ctrl+t
  SETTINGS=$(x_wait_title "$X_PID" '^Settings$' 10) || x_fail "$size: Ctrl+T showed no Settings window"
  x_frame_settled "$SETTINGS"
}

# tool_frame: "x y w h" of the reverse-complement tool's frame in the MDI area.
tool_frame() {
  local c; c=($(x_mdi_child TFrmRC))
  [ -n "${c[0]:-}" ] || x_fail "$size: Ctrl+R opened no reverse-complement tool: $(x_drive mdi)"
  echo "${c[0]} ${c[1]} ${c[2]} ${c[3]}"
}

# manager_frame: F8; "x y w h" of the Project Manager's frame in the MDI area.
manager_frame() {
  key F8
  local c; c=($(x_mdi_child TFrmManager))
  [ "${c[4]:-}" = normal ] || x_fail "$size: F8 showed no Project Manager: $(x_drive mdi)"
  echo "${c[0]} ${c[1]} ${c[2]} ${c[3]}"
}

# panel_place: "x y" of the tasks panel in the MDI area.
panel_place() { xy "$(x_drive "geom frmTasks")" frmTasks; }

# drag FROM-X FROM-Y DX DY: the left button pressed at that point of the screen, moved by DX,DY in
# steps, and released.
drag() {
  local i
  x_pointer "$1" "$2"; xdotool mousedown 1
  for i in $(seq 10); do x_pointer $(($1 + $3 * i / 10)) $(($2 + $4 * i / 10)); sleep 0.05; done
  xdotool mouseup 1
  sleep 1
}

quit() {
  xdotool windowactivate --sync "$MAIN" >/dev/null 2>&1
  xdotool key alt+F4
  x_wait_exit "$X_PID" 30 || x_fail "$size: seqforge did not end after Alt+F4"
}

for size in 1366x768 1920x1080; do
  W=${size%x*}; H=${size#*x}
  x_start "$size"
  x_home
  start
  # The tasks panel, dragged by its logo strip down and to the right.
  c=($(x_geom "$MAIN")); g=($(window "$(x_drive "geom imgRedLogo")"))
  drag $((c[0] + g[0] + 40)) $((c[1] + g[1] + 8)) 37 21
  panel=$(panel_place)

  # The Settings window, moved by the window manager's move as a user's drag does.
  settings_frame >/dev/null
  xdotool windowmove --sync "$SETTINGS" $((W / 5 + 7)) $((H / 5 + 3)) >/dev/null 2>&1
  sleep 1
  settings=$(x_frame_settled "$SETTINGS")

  # The reverse-complement tool, opened by Ctrl+R and dragged by its title bar.
  key ctrl+r
  t=($(tool_frame))
  a=($(x_drive "geom MdiArea" | sed -n 's/^MdiArea \([0-9-]*\),\([0-9-]*\) .*/\1 \2/p'))
  c=($(x_geom "$MAIN"))
  drag $((c[0] + a[0] + t[0] + t[2] / 2)) $((c[1] + a[1] + t[1] + 10)) 53 29
  tool=$(tool_frame)
  [ "$tool" != "${t[0]} ${t[1]} ${t[2]} ${t[3]}" ] || x_fail "$size: the drag did not move the tool ($tool)"

  # The Project Manager, dragged by the left of its title bar (the panel lies over its middle) to
  # 20 px from the area's right and bottom edges, as far as it fits.
  m=($(manager_frame))
  area=($(x_mdi_area "$(x_drive mdi)"))
  dx=$((area[0] - m[0] - m[2] - 20)); dy=$((area[1] - m[1] - m[3] - 20))
  [ "$dx" -gt 0 ] || dx=0
  [ "$dy" -gt 0 ] || dy=0
  drag $((c[0] + a[0] + m[0] + 60)) $((c[1] + a[1] + m[1] + 10)) "$dx" "$dy"
  manager=$(manager_frame)
  [ "$manager" != "${m[0]} ${m[1]} ${m[2]} ${m[3]}" ] || x_fail "$size: the drag did not move the Project Manager ($manager)"
  echo "$size: panel at $panel, Settings at $settings, tool at $tool, Project Manager at $manager"
  [ -n "${X_SHOTS:-}" ] && x_shot "$X_SHOTS/kept-bounds-$size-placed.png"
  quit

  for restart in 1 2; do
    start
    again=$(panel_place)
    [ "$again" = "$panel" ] || x_fail "$size: restart $restart: the tasks panel at $again, not where it was dragged ($panel)"
    again=$(settings_frame)
    [ "$again" = "$settings" ] || x_fail "$size: restart $restart: the Settings window at $again, not where it was ($settings)"
    key ctrl+r
    again=$(tool_frame)
    [ "$again" = "$tool" ] || x_fail "$size: restart $restart: the tool at $again, not where it was ($tool)"
    again=$(manager_frame)
    [ "$again" = "$manager" ] || x_fail "$size: restart $restart: the Project Manager at $again, not where it was ($manager)"
    [ -n "${X_SHOTS:-}" ] && x_shot "$X_SHOTS/kept-bounds-$size-restart-$restart.png"
    echo "$size: restart $restart: all where they were"
    quit
  done
  x_cleanup
done
