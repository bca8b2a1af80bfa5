# Mutation-detection contig windows on a laptop's and a desktop's screen: a first start in a fresh
# home with a project of the demo pair and its reference (diploid mode: reference, two reads, ruler
# and contig rows) on the command line, then a second such project opened by Ctrl+O with its path
# typed into the open dialog. Each window must lie inside the MDI area with all grid rows in view
# and its first chromatogram whole; at 1920x1080 both chromatograms whole; its grid centred on the
# cursor, which a new window puts on the contig's first mismatch. MDI children are no X windows: the
# program driver tells where they lie. With X_SHOTS set to a folder, a screenshot of each situation
# goes there.

# check_windows COUNT WHEN: COUNT contig windows inside the area, every grid with all rows in view
# and inside its window, the first chromatogram of each (every one at 1920x1080) whole.
check_windows() {
  local count=$1 when=$2 frames n=0 area aw ah x y w h state answer i viewers
  answer=$(x_drive mdi) || x_fail "$size, $when: mdi: $answer"
  area=$(x_mdi_area "$answer" | tr ' ' x)
  frames=$(x_contig_frames "$answer")
  echo "$size, $when: area $area; contig windows: $(tr '\n' ';' <<<"$frames")"
  aw=${area%x*}; ah=${area#*x}
  while read -r x y w h state; do
    [ -n "$x" ] || continue
    n=$((n+1))
    [ "$state" = normal ] || [ "$state" = maximized ] || x_fail "$size, $when: a contig window is $state"
    (( x >= 0 && y >= 0 && x + w <= aw && y + h <= ah )) \
      || x_fail "$size, $when: contig window at $x,$y ${w}x$h outside the $area area"
  done <<<"$frames"
  [ "$n" = "$count" ] || x_fail "$size, $when: $n contig windows, expected $count"

  answer=$(x_drive "geom Grid") || x_fail "$size, $when: geom Grid: $answer"
  echo "  grids: $answer"
  while IFS= read -r part; do
    [[ $part =~ ([0-9]+x[0-9]+)\ seen\ [0-9]+x[0-9]+\ within\ ([0-9]+x[0-9]+)\ vscroll\ ([0-9]+) ]] \
      || x_fail "$size, $when: cannot read '$part'"
    [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] || x_fail "$size, $when: a grid is cut: $part"
    [ "${BASH_REMATCH[3]}" = 0 ] || x_fail "$size, $when: a grid does not show all its rows: $part"
  done < <(sed 's/; /\n/g' <<<"$answer")

  # Two viewers a window, in the order the windows were made.
  answer=$(x_drive "geom TChromaDisplay") || x_fail "$size, $when: geom TChromaDisplay: $answer"
  echo "  chromatograms: $answer"
  mapfile -t viewers < <(sed 's/; /\n/g' <<<"$answer")
  [ "${#viewers[@]}" = $((2 * count)) ] || x_fail "$size, $when: ${#viewers[@]} chromatograms shown"
  for ((i = 0; i < ${#viewers[@]}; i++)); do
    (( i % 2 == 0 )) || [ "$size" = 1920x1080 ] || continue
    [[ ${viewers[i]} =~ ([0-9]+x[0-9]+)\ seen\ [0-9]+x[0-9]+\ within\ ([0-9]+x[0-9]+) ]] \
      || x_fail "$size, $when: cannot read '${viewers[i]}'"
    [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] \
      || x_fail "$size, $when: chromatogram $((i % 2 + 1)) of window $((i / 2 + 1)) is cut: ${viewers[i]}"
  done
}

# check_centred WHEN: in every grid the cursor's cell right of the row names, inside the view and
# within six columns of the grid's middle.
check_centred() {
  local when=$1 cells grids header i x w gw
  mapfile -t cells < <(x_drive "prop Grid CursorRect" | sed 's/; /\n/g')
  mapfile -t grids < <(x_drive "geom Grid" | sed 's/; /\n/g')
  header=$(x_drive "prop Grid FirstCellSize" | sed 's/^Grid \([0-9]*\).*/\1/')
  echo "  cursor cells: ${cells[*]}"
  for ((i = 0; i < ${#cells[@]}; i++)); do
    [[ ${cells[i]} =~ ^Grid\ (-?[0-9]+),-?[0-9]+\ ([0-9]+)x ]] || x_fail "$size, $when: cannot read '${cells[i]}'"
    x=${BASH_REMATCH[1]}; w=${BASH_REMATCH[2]}
    [[ ${grids[i]} =~ ^Grid\ -?[0-9]+,-?[0-9]+\ ([0-9]+)x ]] || x_fail "$size, $when: cannot read '${grids[i]}'"
    gw=${BASH_REMATCH[1]}
    (( x > header && x + w < gw )) || x_fail "$size, $when: the cursor of grid $((i + 1)) is out of view: ${cells[i]}, grid ${grids[i]}"
    (( 2 * x + w - gw <= 12 * (w + 1) && gw - 2 * x - w <= 12 * (w + 1) )) \
      || x_fail "$size, $when: the cursor of grid $((i + 1)) is off the middle: ${cells[i]}, grid ${grids[i]}"
  done
}

for size in 1366x768 1920x1080; do
  x_start "$size"
  x_home
  first=$(x_demo_project first) || x_fail "$size: no project: $first"
  second=$(x_demo_project second) || x_fail "$size: no project: $second"

  x_seqforge_open "$first"
  check_windows 1 "opened at start"
  check_centred "opened at start"
  [ -n "${X_SHOTS:-}" ] && x_shot "$X_SHOTS/contig-windows-$size-start.png"

  x_seqforge_ctrl_o "$second" 2
  check_windows 2 "second opened by Ctrl+O"
  check_centred "second opened by Ctrl+O"
  [ -n "${X_SHOTS:-}" ] && x_shot "$X_SHOTS/contig-windows-$size-ctrl-o.png"
  echo "$size: both contig windows inside the area, their rows and chromatograms in view, their grids centred"
  x_cleanup
done
