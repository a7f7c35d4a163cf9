#!/bin/bash
# The battle program's first window on a 1280 x 720 virtual display (a
# laptop's): it opens whole on the display, at 4:3, as large as fits; F12
# says where it saved the screenshot; a missing sound device is one line.
#   sdl_window_opening.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"
command -v xdotool > /dev/null || fail "xdotool is not installed"
command -v xvfb-run > /dev/null || fail "xvfb-run is not installed"
if [[ -z ${OPENING_DISPLAY:-} ]]; then
  OPENING_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x720x24" bash "$0" "$@"
fi
enter_game_copy "$game"
# SDL's X11 and D-Bus libraries keep small buffers to the end of the process.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

TALVANOR_KEYS="x" ./vostrel 2> "$work/stderr" &
pid=$!
window=""
for _ in $(seq 120); do
  window=$(xdotool search --onlyvisible --pid "$pid" 2> /dev/null | head -1) || true
  [[ -n $window ]] && break
  kill -0 "$pid" 2> /dev/null || fail "no window: $(cat "$work/stderr")"
  sleep 0.5
done
[[ -n $window ]] || fail "no window within a minute"
read -r x y w h < <(xdotool getwindowgeometry --shell "$window" |
  awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}')
xdotool windowfocus --sync "$window"
# F12 saves a screenshot and says so: in the title for a moment, and on standard error.
xdotool key F12
title=""
for _ in $(seq 20); do
  title=$(xdotool getwindowname "$window")
  [[ $title == *"screenshot saved as talvanor-000.png"* ]] && break
  sleep 0.25
done
# 6 leaves the menu once it is up (keys before it skip the credits or are thrown away).
for _ in $(seq 60); do
  kill -0 "$pid" 2> /dev/null || break
  xdotool key 6
  sleep 0.5
done
wait "$pid" || fail "the menu ended with status $? ($(cat "$work/stderr"))"
[[ -s talvanor-000.png ]] || fail "F12 saved no screenshot"
[[ $title == *"screenshot saved as talvanor-000.png"* ]] || fail "the title after F12: $title"
grep -qx "talvanor: screenshot saved as $work/talvanor-000.png" "$work/stderr" ||
  fail "standard error after F12: $(cat "$work/stderr")"
(( x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 720 )) || fail "the window $w x $h at $x,$y leaves the display"
(( w * 3 == h * 4 )) || fail "the window $w x $h is not 4:3"
(( w == 864 )) || fail "the window is $w x $h, not the largest that fits (864 x 648)"
# Without a sound device (or with one) at most one line says how the sound is.
noise=$(grep -v '^talvanor: screenshot saved as ' "$work/stderr" || true)
(( $(printf '%s' "$noise" | grep -c '') <= 1 )) && ! grep -q 'ALSA lib' <<< "$noise" ||
  fail "standard error is noisy: $noise"
echo "window on a 1280 x 720 display: opens whole at $w x $h"
