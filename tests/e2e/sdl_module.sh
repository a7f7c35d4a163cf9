#!/bin/bash
# The window and sound module is loaded only when a window opens: a headless
# run loads no SDL library at all, nor needs the module; a window run loads the
# module from beside the executable (not through LD_LIBRARY_PATH); without the
# module, or with any other file in its place (cut, changed, a pipe, a
# stranger's library), the game says which file it could not load and why,
# runs no code of it and plays headless.
#   sdl_module.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=$(realpath "${1:?game folder}")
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
# The loader is handed the descriptor of the file checked, not its name.
grep -q "file=/proc/self/fd/[0-9]*" "$work/loaded" || fail "the window run did not load the module it checked"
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

TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1 ./vostrel bastion.war gunline.war 0 2 1 2> "$work/stderr" ||
  fail "headless without the module: status $?"
[[ ! -s $work/stderr ]] || fail "headless without the module said: $(cat "$work/stderr")"
echo "headless without the module: a battle fought in silence"

# A stranger's library in the module's place would run its constructor as it is loaded.
printf '%s\n' '#include <stdio.h>' \
  '__attribute__((constructor)) static void ran(void) { fclose(fopen("stranger-ran", "w")); }' > "$work/stranger.c"
cc -shared -fPIC -o "$work/stranger.so" "$work/stranger.c" || fail "cannot build the stranger's library"
module_size=$(stat -c %s "$game/talvanor-sdl.so")
for made in cut changed pipe stranger; do
  rm -rf talvanor-sdl.so
  case $made in
    cut) head -c 5000 "$game/talvanor-sdl.so" > talvanor-sdl.so
         problem="5000 bytes where the module built with the game has $module_size" ;;
    changed) cp "$game/talvanor-sdl.so" talvanor-sdl.so
             printf '\xff' | dd of=talvanor-sdl.so bs=1 seek=$((module_size / 2)) conv=notrunc status=none
             problem="its contents differ from the module built with the game" ;;
    pipe) mkfifo talvanor-sdl.so
          problem="is a pipe, not the module built with the game" ;;
    stranger) cp "$work/stranger.so" talvanor-sdl.so
              problem="[0-9]* bytes where the module built with the game has $module_size" ;;
  esac
  for program in vostrel quorn; do
    args=(bastion.war gunline.war 0 2 1)
    [[ $program == quorn ]] && args=("?")
    status=0
    TALVANOR_AUDIO=none TALVANOR_FAST=1 TALVANOR_KEYS="x" timeout 60 "./$program" "${args[@]}" \
      > /dev/null 2> "$work/stderr" || status=$?
    [[ $status == 0 ]] || fail "$program with a $made module: status $status ($(cat "$work/stderr"))"
    grep -q "talvanor-sdl.so: $problem.*; running headless" "$work/stderr" ||
      fail "$program with a $made module said: $(cat "$work/stderr")"
    [[ $(wc -l < "$work/stderr") == 1 ]] || fail "$program with a $made module said more: $(cat "$work/stderr")"
  done
  [[ ! -e stranger-ran ]] || fail "the stranger's library in the module's place ran"
  echo "$made module: $(cat "$work/stderr")"
done
