# Shared by the end-to-end scripts: a scratch copy of the game folder to run
# the real programs in, a virtual display, and readers for army records.

fail() { echo "FAIL: $*"; exit 1; }

# Copies the game folder $1 into a fresh directory (removed on exit) and enters it.
enter_game_copy() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -a "$1"/. "$work"/
  cd "$work"
}

# The single at byte OFFSET of FILE, as a number: single FILE OFFSET.
single() { od -An -tf4 -j "$2" -N4 "$1" | tr -d ' '; }

# Battles recorded in an army file: wins + losses (singles at bytes 14017 and 14217).
games() { awk -v w="$(single "$1" 14017)" -v l="$(single "$1" 14217)" 'BEGIN {print int(w) + int(l)}'; }

# Runs the calling script again, once, on a virtual X display of 1600 x 1200
# whose frame buffer is the file $VIRTUAL_DISPLAY_FRAMES/Xvfb_screen0, and
# ends with its status: rerun_on_virtual_display "$0" "$@".
rerun_on_virtual_display() {
  [[ -n ${VIRTUAL_DISPLAY_FRAMES:-} ]] && return
  command -v xvfb-run > /dev/null || fail "xvfb-run is not installed"
  local frames status=0
  frames=$(mktemp -d)
  VIRTUAL_DISPLAY_FRAMES=$frames xvfb-run -a -s "-screen 0 1600x1200x24 -fbdir $frames" bash "$@" || status=$?
  rm -rf "$frames"
  exit $status
}
