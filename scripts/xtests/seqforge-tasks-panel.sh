# Seqforge's tasks panel lies in the MDI area, on a laptop's and a desktop's screen: never over the
# menu bar, the tool bar or the status bar, and inside the area where the area has room for it
# (else at its top-left corner, logo strip in view). Checked on the first start (maximised), after
# the window is restored and sized to 900x500 and F2 shows the panel, with the tool bar hidden and
# shown again by its key, and after a drag by its logo strip toward the screen's corner; a double
# click on the logo strip hides it. With X_SHOTS set to a folder, screenshots go there.

# xy TEXT NAME: "X Y" of the first "NAME X,Y WxH" in an answer of x_drive geom.
xy() { sed -n "s/^ *$2 \(-\?[0-9]*\),\(-\?[0-9]*\) [0-9]*x[0-9]* .*/\1 \2/p" <<<"${1%%;*}"; }
# wh TEXT NAME: its "W H".
wh() { sed -n "s/^ *$2 -\?[0-9]*,-\?[0-9]* \([0-9]*\)x\([0-9]*\) .*/\1 \2/p" <<<"${1%%;*}"; }
# seen TEXT: "W H" of the part that shows; window TEXT: its corner in the window's client.
seen() { sed -n 's/.* seen \([0-9]*\)x\([0-9]*\) .*/\1 \2/p' <<<"${1%%;*}"; }
window() { sed -n 's/.* window \(-\?[0-9]*\),\(-\?[0-9]*\).*/\1 \2/p' <<<"${1%%;*}"; }

# check_panel WHEN: fails unless the panel lies as said above.
check_panel() {
  local g p s w a menu bar sts logo
  g=$(x_drive "geom frmTasks") || x_fail "$size: $1: the panel is not shown: $g"
  p=($(xy "$g" frmTasks) $(wh "$g" frmTasks)); s=($(seen "$g")); w=($(window "$g"))
  a=($(x_mdi_area "$(x_drive mdi)"))
  menu=$(x_drive "geom MainMenu"); menu=($(xy "$menu" MainMenu) $(wh "$menu" MainMenu))
  sts=$(x_drive "geom stsBar"); sts=($(xy "$sts" stsBar))
  [ -n "${X_SHOTS:-}" ] && x_shot "$X_SHOTS/tasks-panel-$size-${1// /-}.png"
  echo "$size: $1: panel ${p[*]} (window ${w[*]}, seen ${s[*]}) in an area of ${a[*]}"
  (( w[1] >= menu[1] + menu[3] )) || x_fail "$size: $1: the panel (top ${w[1]}) covers the menu bar (to ${menu[1]}+${menu[3]})"
  if bar=$(x_drive "geom barTop"); then
    bar=($(xy "$bar" barTop) $(wh "$bar" barTop))
    (( w[1] >= bar[1] + bar[3] )) || x_fail "$size: $1: the panel (top ${w[1]}) covers the tool bar (to ${bar[1]}+${bar[3]})"
  fi
  (( w[1] + s[1] <= sts[1] )) || x_fail "$size: $1: the panel shows down to $((w[1] + s[1])), over the status bar at ${sts[1]}"
  (( p[0] >= 0 && p[1] >= 0 )) || x_fail "$size: $1: the panel at ${p[0]},${p[1]} starts outside the area"
  if (( p[2] <= a[0] )); then (( p[0] + p[2] <= a[0] )) || x_fail "$size: $1: the panel goes past the area's right edge"
  else (( p[0] == 0 )) || x_fail "$size: $1: wider than the area, the panel is not at its left edge"; fi
  if (( p[3] <= a[1] )); then (( p[1] + p[3] <= a[1] )) || x_fail "$size: $1: the panel goes past the area's bottom"
  else (( p[1] == 0 )) || x_fail "$size: $1: taller than the area, the panel is not at its top"; fi
  logo=$(x_drive "geom imgRedLogo") || x_fail "$size: $1: no logo strip"
  logo=($(seen "$logo"))
  (( logo[0] >= 200 && logo[1] >= 20 )) || x_fail "$size: $1: the logo strip shows only ${logo[*]}"
}

for size in 1366x768 1920x1080; do
  x_start "$size"
  x_home
  x_run_driven seqforge
  x_wait_window "$X_PID" 60 >/dev/null || x_fail "$size: seqforge showed no window"
  sleep 2
  x_settle "$X_PID"
  x_drive "wait frmTasks" >/dev/null || x_fail "$size: the first start shows no tasks panel"
  sleep 2  # the tutorial button's blinking
  check_panel "first start"

  # Restored by a double click on its title bar, sized as a small window, then F2.
  main=$(x_main "$X_PID")
  f=($(x_frame "$main"))
  x_click $((f[0] + f[2] / 2)) $((f[1] + 8)) 2
  sleep 1.5
  xdotool windowsize --sync "$main" 900 500 >/dev/null 2>&1
  sleep 1
  xdotool windowactivate --sync "$main" >/dev/null 2>&1
  xdotool key F2
  sleep 1
  check_panel "900x500 after F2"

  # The tool bar hidden and shown by its key: the area grows, then shrinks again.
  xdotool key ctrl+alt+t; sleep 1
  x_drive "geom barTop" >/dev/null && x_fail "$size: Ctrl+Alt+T did not hide the tool bar"
  check_panel "tool bar hidden"
  xdotool key ctrl+alt+t; sleep 1
  check_panel "tool bar shown"

  # Dragged by its logo strip to the left, past the area's edge, then up: it stops at the area's
  # corner, the strip still under the pointer.
  g=$(x_drive "geom imgRedLogo"); w=($(window "$g"))
  c=($(x_geom "$main"))
  x=$((c[0] + w[0] + 40)); y=$((c[1] + w[1] + 10))
  x_pointer "$x" "$y"; xdotool mousedown 1
  for step in $(seq 15); do x_pointer $((x - 20 * step)) "$y"; sleep 0.05; done
  for step in 1 2 3; do x_pointer $((x - 300)) $((y - 2 * step)); sleep 0.05; done
  xdotool mouseup 1
  sleep 0.5
  check_panel "dragged to the corner"
  p=($(xy "$(x_drive "geom frmTasks")" frmTasks))
  [ "${p[*]}" = "0 0" ] || x_fail "$size: the drag left the panel at ${p[*]}, not at the area's corner"

  # A double click on the logo strip hides it.
  g=$(x_drive "geom imgRedLogo"); w=($(window "$g"))
  x_click $((c[0] + w[0] + 40)) $((c[1] + w[1] + 10)) 2
  sleep 1
  x_drive "geom frmTasks" >/dev/null && x_fail "$size: a double click on the logo strip did not hide the panel"
  x_cleanup
done
