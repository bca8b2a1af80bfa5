# Traceview: Enter typed in the "Current path" box opens that folder, as "Go" does; the key comes
# through the X server and the window manager, as a user's key does.
x_start 1366x768
x_home
first="$HOME/first"; second="$HOME/second folder"
mkdir -p "$first" "$second" "$XDG_DATA_HOME/Traceview"
ini="$XDG_DATA_HOME/Traceview/Traceview.ini"
# A settings file: no first-start box.
printf '[User]\nLast Folder=\n' > "$ini"
x_run_driven traceview "$first"
x_wait_window "$X_PID" 90 >/dev/null || x_fail "Traceview showed no window"
x_settle "$X_PID"
main=$(x_main "$X_PID"); [ -n "$main" ] || x_fail "no main window"
xdotool windowactivate --sync "$main" || x_fail "the main window cannot be activated"
# The address box by its name, wherever the layout puts it; the keys then travel as a user's.
x_drive "focus PathEdit" >/dev/null || x_fail "the path box cannot be focused by its name"; sleep 0.5
xdotool key ctrl+a; sleep 0.2
xdotool type --delay 30 "$second"; sleep 0.3
xdotool key Return; sleep 2
# Exit writes the folder shown as the last one. The keys through the focused window, not --window:
# the window goes on the press, and xdotool then died before the release (BadWindow), held down.
xdotool windowactivate --sync "$main" >/dev/null 2>&1
xdotool key alt+x
x_wait_exit "$X_PID" 60 || x_fail "Traceview did not close on Alt+X"
grep -qxF "Last Folder=$second/" "$ini" || x_fail "Enter did not open the typed folder: $(grep 'Last Folder' "$ini")"
