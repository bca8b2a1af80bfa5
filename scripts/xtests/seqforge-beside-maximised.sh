# Windows opened beside a maximised contig window, at a laptop's and a desktop's screen size: a
# demo read opened from the command line in a fresh home, its contig window maximised by a double
# click on its title bar. A task start from the Tasks menu (keys through the X server) must show the
# Project Manager in front, normal, whole and active, the contig window still maximised beneath;
# closing the Project Manager gives the contig window back, active and maximised. The GenBank
# converter (Ctrl+Alt+G) must then fill the area or lie whole inside it with its title bar, in
# front and active; its Close button gives the contig window back, active and maximised. MDI
# children are no X windows: the program tells their places through the driver (x_drive mdi).

# The MDI area's viewport size, "W H".
mdi_area() { x_mdi_area "$(x_drive mdi)"; }
# A child's close button on its title bar.
title_close() { local c; c=($(x_mdi_child "$1")); x_mdi_click $((c[0] + c[2] - 14)) $((c[1] + 10)); }
# Fails unless the child of that class is in front, active and normal, wholly inside the area.
expect_front_normal_whole() {
  local c area; c=($(x_mdi_child "$1")); area=($(mdi_area))
  [ "$(x_mdi_front)" = "$1" ] || x_fail "$size: $2: $1 is not in front: $(x_drive mdi)"
  [ "${c[4]}" = normal ] && [ "${c[5]:-}" = active ] || x_fail "$size: $2: $1 is not normal and active: ${c[*]}"
  (( c[0] >= 0 && c[1] >= 0 && c[0] + c[2] <= area[0] && c[1] + c[3] <= area[1] )) ||
    x_fail "$size: $2: $1 at ${c[*]} is not whole inside the ${area[0]}x${area[1]} area"
}
expect_contig_back() {
  local c; c=($(x_mdi_child TFrmGrid))
  [ "${c[4]}" = maximized ] && [ "${c[5]:-}" = active ] || x_fail "$size: $1: the contig window is not back, active and maximised: $(x_drive mdi)"
}

for size in 1366x768 1920x1080; do
  x_start "$size"
  x_seqforge_maximised_read

  # Tasks > Sequence assembly (the first entry below "Show 'Common tasks' panel").
  xdotool key alt+t; sleep 0.7; xdotool key Down; sleep 0.3; xdotool key Return; sleep 1.5
  x_shot "$BUILD/xtest-beside-maximised-task-$size.png"
  expect_front_normal_whole TFrmManager "Tasks > Sequence assembly"
  [ "$(x_mdi_child TFrmGrid | awk '{print $5}')" = maximized ] || x_fail "$size: the contig window did not stay maximised beneath: $(x_drive mdi)"
  x_drive mdi | grep -q 'Project Manager - Single contig assembly' || x_fail "$size: the Project Manager was not laid out for the task"
  echo "$size: task start: $(x_drive mdi)"
  title_close TFrmManager
  expect_contig_back "the Project Manager closed"

  # The GenBank converter beside the maximised contig window.
  xdotool key ctrl+alt+g; sleep 1.5
  x_shot "$BUILD/xtest-beside-maximised-converter-$size.png"
  g=($(x_mdi_child TfrmGbkConv))
  [ ${#g[@]} -ge 5 ] || x_fail "$size: Ctrl+Alt+G opened no converter: $(x_drive mdi)"
  if [ "${g[4]}" = maximized ]; then
    area=($(mdi_area))
    [ "${g[0]} ${g[1]} ${g[2]} ${g[3]}" = "0 0 ${area[0]} ${area[1]}" ] || x_fail "$size: the maximised converter does not fill the area: ${g[*]}"
    [ "${g[5]:-}" = active ] && [ "$(x_mdi_front)" = TfrmGbkConv ] || x_fail "$size: the converter is not in front and active: $(x_drive mdi)"
  else
    expect_front_normal_whole TfrmGbkConv "Ctrl+Alt+G"
    f=($(x_drive "geom frmGbkConv" | sed -n 's/^frmGbkConv \([0-9-]*\),\([0-9-]*\) .*/\1 \2/p'))
    (( f[1] >= g[1] + 10 )) || x_fail "$size: no title bar over the converter: form at ${f[*]}, frame ${g[*]}"
  fi
  echo "$size: converter: $(x_drive mdi)"
  b=($(x_drive "geom btnClose" | tr ';' '\n' | sed -n 's/^ *btnClose \([0-9-]*\),\([0-9-]*\) \([0-9]*\)x\([0-9]*\) .*/\1 \2 \3 \4/p' | tail -1))
  [ ${#b[@]} = 4 ] || x_fail "$size: the converter's Close button is not shown"
  x_mdi_click $((b[0] + b[2] / 2)) $((b[1] + b[3] / 2))
  x_mdi_child TfrmGbkConv | grep -q . && x_fail "$size: the converter's Close did not close it: $(x_drive mdi)"
  expect_contig_back "the converter closed"
  x_shot "$BUILD/xtest-beside-maximised-closed-$size.png"
  echo "$size: after the converter: $(x_drive mdi)"
  x_cleanup
done
