#!/bin/bash
# The window and sound module is loaded only when a window opens: a headless
# run loads no SDL library at all, a window run loads the module from beside
# the executable (not through LD_LIBRARY_PATH), and without the module the game
# says which file it could not load and runs headless.
#   sdl_module.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"
rerun_on_virtual_display "$0" "$@"
enter_game_copy "$game"
unset LD_LIBRARY_PATH
# SDL's X11 and D-Bus libraries keep small buffers to the end of the process.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

# Runs a program and lists every shared library it loaded, in $work/loaded.
run_listing_libraries() {
  rm -f "$work"/ld.*
  LD_DEBUG=files LD_DEBUG_OUTPUT=$work/ld "$@"
  grep -ho 'file=[^ ]*' "$work"/ld.* | sort -u > "$work/loaded"
}

TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1 \
  run_listing_libraries ./vostrel bastion.war gunline.war 0 2 1 || fail "headless battle status $?"
if grep -qi -e sdl -e libX11 -e pulse -e wayland "$work/loaded"; then
  fail "a headless battle loaded $(grep -i -e sdl -e libX11 -e pulse -e wayland "$work/loaded" | tr '\n' ' ')"
fi
echo "headless battle: $(wc -l < "$work/loaded") libraries, none of SDL"

TALVANOR_AUDIO=none TALVANOR_KEYS="x 6" run_listing_libraries ./vostrel 2> "$work/stderr" ||
  fail "window run status $? ($(cat "$work/stderr"))"
grep -q "file=$work/talvanor-sdl.so" "$work/loaded" || fail "the window run did not load ./talvanor-sdl.so"
grep -q "file=libSDL2" "$work/loaded" || fail "the window run did not load SDL"
if grep -q headless "$work/stderr"; then fail "the window run said: $(cat "$work/stderr")"; fi
echo "window: the module beside the program and SDL loaded"

rm talvanor-sdl.so
status=0
TALVANOR_AUDIO=none TALVANOR_FAST=1 TALVANOR_KEYS="x 6" ./vostrel 2> "$work/stderr" || status=$?
[[ $status == 0 ]] || fail "without the module: status $status ($(cat "$work/stderr"))"
grep -q "cannot load .*$work/talvanor-sdl.so.*running headless" "$work/stderr" ||
  fail "without the module the game said: $(cat "$work/stderr")"
echo "without the module: $(cat "$work/stderr")"
