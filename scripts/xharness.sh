# Shared functions for the checks of scripts/xtests/: the real programs on a private X server
# (Xvfb) with a window manager (openbox), keys and clicks sent through the X server with xdotool,
# as a user's keys travel. Sourced by scripts/xtest.sh; needs BUILD (the build folder).
# Everything started here is ended by pid when the shell exits (x_cleanup).
X_PIDS=(); X_DIRS=()
# Temporary files of the harness go here, never into a home's TMPDIR (gone with its home).
X_TMP=${TMPDIR:-/tmp}

x_cleanup() {
  local i
  for ((i=${#X_PIDS[@]}-1; i>=0; i--)); do kill "${X_PIDS[i]}" 2>/dev/null; done
  sleep 0.3
  for ((i=${#X_PIDS[@]}-1; i>=0; i--)); do kill -KILL "${X_PIDS[i]}" 2>/dev/null; wait "${X_PIDS[i]}" 2>/dev/null; done
  local d; for d in "${X_DIRS[@]}"; do rm -rf "$d"; done
  X_PIDS=(); X_DIRS=()
}
trap x_cleanup EXIT

# x_fail MESSAGE: reports a failed check (with a screenshot beside the build) and stops the check.
x_fail() {
  echo "FAIL: $*" >&2
  local shot="$BUILD/xtest-failure-$(basename "${X_CHECK:-check}" .sh).png"
  scrot -o "$shot" >/dev/null 2>&1 && echo "  screenshot: $shot" >&2
  [ -n "${HOME:-}" ] && [ -f "$HOME/.out" ] && { echo "  program output:" >&2; tail -20 "$HOME/.out" >&2; }
  exit 1
}

# x_start WxH: Xvfb on a display number of its own choosing, then openbox; exports DISPLAY.
x_start() {
  local f k; f=$(mktemp "$X_TMP/xdisplay.XXXXXX"); X_DIRS+=("$f")
  Xvfb -displayfd 7 -screen 0 "${1}x24" -nolisten tcp -noreset 7>"$f" >/dev/null 2>&1 & X_PIDS+=($!)
  for k in $(seq 100); do [ -s "$f" ] && break; sleep 0.1; done
  [ -s "$f" ] || x_fail "Xvfb did not start"
  export DISPLAY=":$(tr -d '[:space:]' < "$f")"
  openbox --sm-disable >/dev/null 2>&1 & X_PIDS+=($!)
  for k in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && return 0; sleep 0.1
  done
  x_fail "openbox did not start"
}

# x_home: a fresh, empty home (HOME, XDG folders, TMPDIR) for the programs started next.
x_home() {
  local h; h=$(mktemp -d "$X_TMP/xtest-home.XXXXXX"); X_DIRS+=("$h")
  mkdir -p "$h/.config" "$h/.local/share" "$h/.cache" "$h/tmp"
  export HOME="$h" XDG_CONFIG_HOME="$h/.config" XDG_DATA_HOME="$h/.local/share" \
         XDG_CACHE_HOME="$h/.cache" TMPDIR="$h/tmp"
  unset XDG_RUNTIME_DIR SESSION_MANAGER
}

# x_run PROGRAM [ARGS...]: starts a program of the build on the X server; its pid in X_PID.
x_run() {
  QT_QPA_PLATFORM=xcb "$BUILD/bin/$1" "${@:2}" >>"$HOME/.out" 2>&1 & X_PID=$!; X_PIDS+=($X_PID)
}

# x_run_driven PROGRAM [ARGS...]: as x_run, with the program driver of testsupport/ preloaded, so
# x_drive can ask the program what only it knows (MDI children are frames, no X windows).
x_run_driven() {
  local fifo; fifo=$(mktemp -u "$X_TMP/xdrive.XXXXXX"); mkfifo "$fifo"; X_DIRS+=("$fifo")
  X_DRIVE_OUT="$HOME/.drive"; : >"$X_DRIVE_OUT"
  LD_PRELOAD="$BUILD/testsupport/libsuite_program_driver.so" QT_QPA_PLATFORM=xcb \
    "$BUILD/bin/$1" "${@:2}" <"$fifo" >"$X_DRIVE_OUT" 2>>"$HOME/.out" & X_PID=$!; X_PIDS+=($X_PID)
  exec {X_DRIVE_FD}>"$fifo"
}

# x_drive COMMAND [SECONDS]: sends one command to the driver of the program started by
# x_run_driven and prints its answer without "drive: ok"/"drive: fail"; non-zero for a failure or
# no answer (default 40 s).
x_drive() {
  local before k line
  before=$(grep -c '^drive: ' "$X_DRIVE_OUT")
  # A write to a pipe nobody reads any more would end this shell without a word.
  kill -0 "$X_PID" 2>/dev/null || { echo "the program has ended before $1"; return 1; }
  echo "$1" >&"$X_DRIVE_FD"
  for k in $(seq $(( ${2:-40} * 10 ))); do
    if [ "$(grep -c '^drive: ' "$X_DRIVE_OUT")" -gt "$before" ]; then
      line=$(grep '^drive: ' "$X_DRIVE_OUT" | sed -n "$((before+1))p")
      echo "${line#drive: * }"
      [[ $line == "drive: ok"* ]]; return
    fi
    kill -0 "$X_PID" 2>/dev/null || { echo "the program ended before it answered $1"; return 1; }
    sleep 0.1
  done
  echo "no answer to $1"; return 1
}

# x_mdi_children ANSWER: the children of an answer of x_drive mdi, a line each, bottom of the
# stack first: "class x y w h state" and " active" for the active one.
x_mdi_children() {
  sed 's/; /\n/g' <<<"$1" | sed -n -E 's/^([^ ]*) \[.*\] (-?[0-9]+),(-?[0-9]+) ([0-9]+)x([0-9]+) ([a-z]+)( active)?$/\1 \2 \3 \4 \5 \6\7/p'
}

# x_mdi_area ANSWER: "W H" of the MDI area's viewport in an answer of x_drive mdi.
x_mdi_area() { sed -n 's/^area \([0-9]*\)x\([0-9]*\).*/\1 \2/p' <<<"$1"; }

# x_mdi_child CLASS: "x y w h state [active]" of the MDI child of that class; empty without one.
x_mdi_child() { x_mdi_children "$(x_drive mdi)" | awk -v c="$1" '$1 == c { $1 = ""; sub(/^ /, ""); print; exit }'; }

# x_mdi_front: the class of the visible MDI child in front (minimised icons aside).
x_mdi_front() { x_mdi_children "$(x_drive mdi)" | awk '$6 == "normal" || $6 == "maximized" { c = $1 } END { print c }'; }

# x_pointer X Y: the pointer moved to that point of the screen, back once it is there. (xdotool's
# own --sync waits for the pointer to leave where it was: 15 s when it is there already.)
x_pointer() {
  [ "$(xdotool getmouselocation 2>/dev/null | sed -n 's/^x:\([0-9-]*\) y:\([0-9-]*\) .*/\1 \2/p')" = "$1 $2" ] ||
    xdotool mousemove --sync "$1" "$2"
}

# x_click X Y [COUNT]: COUNT clicks (default 1, 120 ms apart) of the left button at that point of
# the screen.
x_click() { x_pointer "$1" "$2"; xdotool click --repeat "${3:-1}" --delay 120 1; }

# x_mdi_click X Y [COUNT]: COUNT clicks (default 1) at that point of the MDI area's viewport in the
# main window of the program started by x_run_driven.
x_mdi_click() {
  local g a; g=($(x_geom "$(x_main "$X_PID")"))
  a=($(x_drive "geom MdiArea" | sed -n 's/^MdiArea \([0-9-]*\),\([0-9-]*\) .*/\1 \2/p'))
  x_click $((g[0] + a[0] + $1)) $((g[1] + a[1] + $2)) "${3:-1}"; sleep 1
}

# x_mdi_title_dblclick CLASS: a double click on the title bar of the MDI child of that class.
x_mdi_title_dblclick() { local c; c=($(x_mdi_child "$1")); x_mdi_click $((c[0] + c[2] / 2)) $((c[1] + 10)) 2; }

# x_seqforge_maximised_read: in a fresh home, Seqforge opened on a copy of the demo read
# Sample1_F.scf (x_seqforge_open) and its contig window maximised by a double click on its title
# bar, as a user does before working in it; fails unless it is maximised and active.
x_seqforge_maximised_read() {
  x_home
  cp "$BUILD/bin/system/Samples/Sample1_F.scf" "$HOME/"
  x_seqforge_open "$HOME/Sample1_F.scf"
  xdotool windowactivate --sync "$(x_main "$X_PID")" >/dev/null 2>&1
  x_mdi_title_dblclick TFrmGrid
  local c; c=($(x_mdi_child TFrmGrid))
  [ "${c[4]}" = maximized ] && [ "${c[5]:-}" = active ] || x_fail "${size:-}: the contig window was not maximised: $(x_drive mdi)"
}

# x_contig_frames [MDI-ANSWER]: "x y w h state" of each contig window in the MDI area, a line each,
# from an answer of x_drive mdi (asked anew without one).
x_contig_frames() { x_mdi_children "${1:-$(x_drive mdi)}" | awk '$1 == "TFrmGrid" { print $2, $3, $4, $5, $6 }'; }

# x_demo_project NAME: a project of the demo pair and its reference (diploid mode: reference, two
# reads, ruler and contig rows) written into $HOME/work/NAME; prints its path.
x_demo_project() { "$BUILD/tests/seqforge_demo_project" "$BUILD/bin/system/Samples" "$HOME/work/$1" mutsame2; }

# x_seqforge_ctrl_o FILE COUNT: FILE opened in the Seqforge started by x_seqforge_open as a user
# does, by Ctrl+O in the main window and its path typed into the open dialog; waits until COUNT
# contig windows are open and answers a box that may follow.
x_seqforge_ctrl_o() {
  xdotool windowactivate --sync "$(x_main "$X_PID")" >/dev/null 2>&1 || x_fail "${size:-}: the main window cannot be activated"
  xdotool key ctrl+o
  x_wait_title "$X_PID" '^Open' 10 >/dev/null || x_fail "${size:-}: Ctrl+O showed no open dialog"
  sleep 1
  xdotool type --delay 10 "$1"
  sleep 0.5
  xdotool key Return
  local k; for k in $(seq 40); do [ "$(x_contig_frames | grep -c .)" = "$2" ] && break; sleep 0.25; done
  x_settle "$X_PID"
}

# x_seqforge_open FILE: Seqforge (driven) started with FILE on the command line, the boxes of a first
# start answered, its contig window shown and the first start's tasks panel closed, as a user
# leaves it before working in the windows.
x_seqforge_open() {
  x_run_driven seqforge "$1"
  x_wait_window "$X_PID" 60 >/dev/null || x_fail "${size:-}: seqforge showed no window"
  sleep 2
  x_settle "$X_PID"
  x_drive "wait TFrmGrid" >/dev/null || x_fail "${size:-}: $1 opened no contig window"
  x_drive "click btnClose" >/dev/null || x_fail "${size:-}: no tasks panel to close"
  sleep 1
}

# x_windows PID: ids of the visible top-level windows of that process.
x_windows() { xdotool search --all --onlyvisible --pid "$1" "" 2>/dev/null; }

# x_wait_window PID SECONDS: waits until the process shows a window; prints its id.
x_wait_window() {
  local k w; for k in $(seq $(( $2 * 4 ))); do
    w=$(x_windows "$1" | head -1); [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$1" 2>/dev/null || return 1; sleep 0.25
  done; return 1
}

# x_geom WID: "X Y W H" of the window's client area in screen coordinates.
x_geom() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /^ *Width:/{w=$NF} /^ *Height:/{h=$NF} END{if (w=="") exit 1; print x, y, w, h}'
}

# x_frame WID: "X Y W H" of the window with the window manager's frame (_NET_FRAME_EXTENTS).
x_frame() {
  local g e; g=($(x_geom "$1")) || return 1
  e=($(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,))
  [ ${#e[@]} = 4 ] || e=(0 0 0 0)
  echo "$((g[0]-e[0])) $((g[1]-e[2])) $((g[2]+e[0]+e[1])) $((g[3]+e[2]+e[3]))"
}

# x_title WID: the window's title.
x_title() { xdotool getwindowname "$1" 2>/dev/null; }

# x_wait_exit PID SECONDS: 0 when the process has ended within that time; its exit code in X_RC.
x_wait_exit() {
  local k; for k in $(seq $(( $2 * 10 ))); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; X_RC=$?; return 0; }; sleep 0.1
  done; return 1
}

# x_main PID: the process's largest visible window (its main window).
x_main() {
  local w best="" area=0 g; for w in $(x_windows "$1"); do
    g=($(x_geom "$w")) || continue; (( g[2]*g[3] > area )) && { area=$(( g[2]*g[3] )); best=$w; }
  done; echo "$best"
}

# x_settle PID [KEY]: answers the boxes a first start shows (KEY, default Return, on each window of
# the process that takes the focus from the main window) until none has come for 3 s (at most 40 s).
x_settle() {
  local k quiet=0 a m; for k in $(seq 80); do
    kill -0 "$1" 2>/dev/null || return 1
    m=$(x_main "$1"); a=$(xdotool getactivewindow 2>/dev/null)
    if [ -n "$a" ] && [ "$a" != "$m" ] && x_windows "$1" | grep -qx "$a"; then
      # Press and release both through XTEST to the focused box: with --window xdotool chooses per
      # event by the focus, so a box that closed on the press got the release sent to its gone
      # window, xdotool died, and the key stayed held down in the server (its next press was lost).
      xdotool key "${2:-Return}"; quiet=0; sleep 0.7
    else quiet=$((quiet+1)); [ $quiet -ge 6 ] && return 0; sleep 0.5; fi
  done; return 0
}

# x_wait_title PID PATTERN SECONDS: waits for a visible window of the process whose title matches
# PATTERN (grep -E); prints its id.
x_wait_title() {
  local k w; for k in $(seq $(( $3 * 4 ))); do
    for w in $(x_windows "$1"); do
      x_title "$w" | grep -Eq -- "$2" && { echo "$w"; return 0; }
    done
    kill -0 "$1" 2>/dev/null || return 1; sleep 0.25
  done; return 1
}

# x_shot FILE: a screenshot of the whole screen.
x_shot() { scrot -o "$1" >/dev/null 2>&1; }

# x_frame_settled WID: x_frame of the window once the window manager has framed it and it has
# kept its place and size for 1 s (at most 15 s); prints the last one seen otherwise.
x_frame_settled() {
  local k last="" now same=0
  for k in $(seq 75); do
    now=$(x_frame "$1") || return 1
    if [ -n "$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep '=')" ] && [ "$now" = "$last" ]; then
      same=$((same+1)); [ $same -ge 5 ] && break
    else same=0; fi
    last=$now; sleep 0.2
  done; echo "$last"
}
