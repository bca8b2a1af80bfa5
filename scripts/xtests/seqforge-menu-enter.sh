# Return in a menu runs the highlighted item, with the key sent through the X server as a user's
# key travels: a first start in a fresh home, its boxes answered, then File, Down, Return must
# show the open dialog of "Open ABI file..." and close the menu. At a laptop's and a desktop's
# screen size.
for size in 1366x768 1920x1080; do
  x_start "$size"
  x_home
  x_run seqforge
  x_wait_window "$X_PID" 60 >/dev/null || x_fail "$size: seqforge showed no window"
  sleep 2
  x_settle "$X_PID"
  sleep 1
  main=$(x_main "$X_PID")
  [ -n "$main" ] || x_fail "$size: no main window"
  xdotool windowactivate --sync "$main" || x_fail "$size: the main window cannot be activated"
  before=$(x_windows "$X_PID" | sort)
  xdotool key alt+f
  sleep 1
  menu=$(comm -13 <(echo "$before") <(x_windows "$X_PID" | sort))
  [ -n "$menu" ] || x_fail "$size: Alt+F opened no menu"
  xdotool key Down
  sleep 0.5
  xdotool key Return
  x_wait_title "$X_PID" '^Open sample files$' 10 >/dev/null \
    || x_fail "$size: Return in the File menu did not open the dialog of \"Open ABI file...\""
  for w in $menu; do
    x_windows "$X_PID" | grep -qx "$w" && x_fail "$size: the File menu stayed open after Return"
  done
  echo "$size: File, Down, Return opened \"Open sample files\" and closed the menu"
  x_cleanup
done
