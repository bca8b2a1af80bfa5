# The active MDI child on a laptop's screen (1366x768), with the clicks and keys of a user: a demo
# read opened from the command line in a fresh home, its contig window maximised. A task link of
# the tasks panel (F2) makes the Project Manager the active child in front; the panel's Close, the
# settings window closed by the window manager and a box answered must leave it so, the contig
# window maximised beneath, its grid where it was (no menu row of its own while it is inactive).
# Then the Window menu's list of windows: the maximised contig window, minimised with all children,
# comes back maximised and active when chosen; the minimised news window chosen beside it comes back
# maximised and active. The program tells where its MDI children lie and
# which entry of an open menu is highlighted (x_drive mdi, menu). Screenshots go to the build folder.
size=1366x768

# A click in the middle of the visible widget of that name in the main window (its corner in the
# window's client, as the program tells it).
click_widget() {
  local g b; g=($(x_geom "$(x_main "$X_PID")"))
  b=($(x_drive "geom $1" | sed 's/; /\n/g' | sed -n "s/^$1 [0-9-]*,[0-9-]* \([0-9]*\)x\([0-9]*\) .* window \([0-9-]*\),\([0-9-]*\)$/\3 \4 \1 \2/p" | head -1))
  [ ${#b[@]} = 4 ] || x_fail "no visible $1: $(x_drive "geom $1")"
  x_click $((g[0] + b[0] + b[2] / 2)) $((g[1] + b[1] + b[3] / 2)); sleep 1.5
}
# The contig window's grid: "x,y wxh" in the MDI viewport.
grid_at() { x_drive "geom Grid" | sed -n 's/^Grid \([0-9-]*,[0-9-]* [0-9]*x[0-9]*\) .*/\1/p'; }
# Fails unless the Project Manager is the active child in front and the contig window maximised
# beneath, its grid where it was when the window was active ($grid).
expect_manager_kept() {
  local m; m=($(x_mdi_child TFrmManager))
  [ "$(x_mdi_front)" = TFrmManager ] && [ "${m[4]:-}" = normal ] && [ "${m[5]:-}" = active ] ||
    x_fail "$1: the Project Manager is not the active child in front: $(x_drive mdi)"
  [ "$(x_mdi_child TFrmGrid | awk '{print $5}')" = maximized ] || x_fail "$1: the contig window is not maximised beneath: $(x_drive mdi)"
  [ "$(grid_at)" = "$grid" ] || x_fail "$1: the inactive contig window's grid moved from $grid to $(grid_at)"
  echo "$1: $(x_drive mdi)"
}
# Opens the Window menu with Alt+W and chooses the entry of that title with the arrow keys.
choose_window() {
  local k
  xdotool key alt+w; sleep 0.8
  for k in $(seq 15); do
    x_drive menu | sed 's/; /\n/g' | grep -qxF "*$1" && break
    xdotool key Down; sleep 0.2
  done
  x_drive menu | sed 's/; /\n/g' | grep -qxF "*$1" || x_fail "no entry '$1' in the Window menu: $(x_drive menu)"
  xdotool key Return; sleep 1.5
}

x_start "$size"
x_seqforge_maximised_read
grid=$(grid_at)
[ -n "$grid" ] || x_fail "no contig grid shown: $(x_drive "geom Grid")"

# F2, then the panel's link "Diploids, without cloning" (different organisms), then its Close.
xdotool key F2; sleep 1.5
x_drive "wait frmTasks" >/dev/null || x_fail "F2 showed no tasks panel"
click_widget lnkMutB5
x_drive mdi | grep -q 'Project Manager - Mutation detection (Diff diploids organisms, without cloning)' ||
  x_fail "the link did not lay the Project Manager out for its task: $(x_drive mdi)"
expect_manager_kept "the task link"
click_widget btnClose
x_drive "geom frmTasks" >/dev/null && x_fail "the panel's Close did not hide it"
x_shot "$BUILD/xtest-active-child-panel-closed.png"
expect_manager_kept "the panel closed"

# A window of its own and a box, each gone again: the window manager hands the activation back.
xdotool key ctrl+t; sleep 1.5
[ "$(x_title "$(xdotool getactivewindow)")" = Settings ] || x_fail "Ctrl+T showed no settings window in front"
xdotool key alt+F4; sleep 1.5
expect_manager_kept "the settings window closed"
# External tools > Shiftwell: not beside the program, so a box says so.
xdotool key alt+x; sleep 0.5; xdotool key l; sleep 1.5
x_drive "wait modal" >/dev/null || x_fail "no box for the missing tool"
xdotool key Return; sleep 1.5
x_drive windows | grep -q QMessageBox && x_fail "the box is still open: $(x_drive windows)"
expect_manager_kept "the box answered"

# Every child minimised, then the contig window chosen from the Window menu.
xdotool key ctrl+shift+m; sleep 1
c=($(x_mdi_child TFrmGrid))
[ "${c[4]}" = minimized ] || x_fail "Ctrl+Shift+M did not minimise the contig window: $(x_drive mdi)"
choose_window "Chromatogram editor - Sample1_F.scf"
c=($(x_mdi_child TFrmGrid))
[ "${c[4]}" = maximized ] && [ "${c[5]:-}" = active ] && [ "$(x_mdi_front)" = TFrmGrid ] ||
  x_fail "the contig window chosen from the list is not back, maximised and active: $(x_drive mdi)"
echo "the contig window chosen: $(x_drive mdi)"

# The minimised news window chosen beside the maximised contig window.
news=$(x_drive mdi | sed 's/; /\n/g' | sed -n 's/^[^ ]* \[\(Online News[^]]*\)\] .*/\1/p')
[ -n "$news" ] || x_fail "no news window: $(x_drive mdi)"
choose_window "$news"
n=$(x_mdi_children "$(x_drive mdi)" | awk '$1 != "TFrmGrid" && $1 != "TFrmManager"')
[ "$(awk '{print $6, $7}' <<<"$n")" = "maximized active" ] && [ "$(x_mdi_front)" = "$(awk '{print $1}' <<<"$n")" ] ||
  x_fail "the news window chosen from the list is not back, maximised and active: $(x_drive mdi)"
x_shot "$BUILD/xtest-active-child-window-list.png"
echo "the news window chosen: $(x_drive mdi)"
x_cleanup
