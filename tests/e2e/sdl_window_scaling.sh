#!/bin/bash
# The battle program's window on a virtual X display without a window manager:
# the menu's picture stands whole and centred, at the size the scaling setting
# chooses for the window, and again after Alt+Enter twice (fullscreen and back).
# The window is read from the display's own frame buffer.
#   sdl_window_scaling.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
lib=$(cd "$(dirname "${BASH_SOURCE[0]}")/lib" && pwd)
source "$lib/game_copy.bash"
command -v xdotool > /dev/null || fail "xdotool is not installed"
rerun_on_virtual_display "$0" "$@"
enter_game_copy "$game"
# SDL's X11 and D-Bus libraries keep small buffers to the end of the process.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

# The window's place and size: "X Y W H".
geometry() {
  xdotool getwindowgeometry --shell "$window" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}

# Sets $window to the shown window of process $1, once there is one.
find_window() {
  for _ in $(seq 120); do
    window=$(xdotool search --onlyvisible --pid "$1" 2> /dev/null | head -1) || true
    [[ -n $window ]] && geometry > /dev/null 2>&1 && return
    kill -0 "$1" 2> /dev/null || return 1
    sleep 0.5
  done
  return 1
}

# Waits until the window shows the menu whole with the picture at "X Y W H"
# within the window ($1), or fails with what it shows instead.
shows_menu() {
  for _ in $(seq 60); do
    sleep 0.5
    cp "$VIRTUAL_DISPLAY_FRAMES/Xvfb_screen0" "$work/frame"
    python3 "$lib/window_shows.py" "$work/frame" "$work/menu.png" "$(geometry)" "$1" > "$work/faults" && return
  done
  fail "$2: window $(geometry) does not show the menu at $1:
$(cat "$work/faults")"
}

# The menu as the program draws it.
status=0
TALVANOR_VIDEO=none TALVANOR_FAST=1 TALVANOR_KEYS="x" TALVANOR_SCREENSHOT=$work/menu.png ./vostrel 2> /dev/null ||
  status=$?
[[ $status == 3 ]] || fail "the headless menu ended with status $status"

# One run of the menu in a window with TALVANOR_SCALE=$1: the picture as the
# window opens (1280 x 960), after Alt+Enter twice, and after the window is
# resized to $2 x $3, when the picture must stand at "$4".
run_menu() {
  local scaling=$1 pid
  TALVANOR_SCALE=$scaling TALVANOR_AUDIO=none TALVANOR_KEYS="x" ./vostrel 2> "$work/stderr" &
  pid=$!
  find_window "$pid" || fail "no window: $(cat "$work/stderr")"
  xdotool windowfocus --sync "$window"
  shows_menu "0 0 1280 960" "TALVANOR_SCALE=$scaling, opened"
  xdotool key alt+Return
  sleep 1
  xdotool key alt+Return
  sleep 1
  shows_menu "0 0 1280 960" "TALVANOR_SCALE=$scaling, after Alt+Enter twice"
  xdotool windowsize --sync "$window" "$2" "$3"
  shows_menu "$4" "TALVANOR_SCALE=$scaling, resized to $2 x $3"
  xdotool key 6
  wait "$pid" || fail "the menu ended with status $? ($(cat "$work/stderr"))"
  echo "TALVANOR_SCALE=${scaling:-(unset)}: whole and centred, also after Alt+Enter twice; $2 x $3 shows $4"
}

run_menu "" 1280 720 "160 0 960 720"           # 1x would leave the window mostly border
run_menu integer 1280 720 "320 120 640 480"
run_menu fit 1400 1000 "33 0 1333 999"         # where 2x would be chosen by itself
