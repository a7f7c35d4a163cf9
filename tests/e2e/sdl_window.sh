#!/bin/bash
# Runs the platform demo in a real SDL window on a virtual X display, driven by
# a key script, and checks the screenshot it leaves.
# Usage: bash sdl_window.sh GAME_DIR SOURCE_DIR, with TALVANOR_PLATFORM_DEMO
# naming the demo program of the build.
set -euo pipefail
demo=${TALVANOR_PLATFORM_DEMO:?the platform demo program of the build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed"; exit 1
fi

# The X11 and D-Bus libraries that SDL loads keep small buffers to the end of
# the process (and are unloaded before a leak report can name them); in a
# sanitizer build they must not fail this check, which is about the window.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

status=0
TALVANOR_SCREENSHOT="$work/shot.png" TALVANOR_KEYS="~1 x" TALVANOR_AUDIO=none \
  xvfb-run -a "$demo" one two 2>"$work/stderr" || status=$?
cat "$work/stderr" >&2
if [ "$status" -ne 0 ]; then echo "platdemo ended with status $status"; exit 1; fi
if grep -q "no display" "$work/stderr"; then echo "the demo did not open a window"; exit 1; fi

python3 - "$work/shot.png" "$(dirname "$0")/lib" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from pictures import read_png

rows, palette = read_png(sys.argv[1])
assert (len(rows[0]), len(rows)) == (640, 480), f"{len(rows[0])} x {len(rows)}"
assert len(palette) == 16, "palette of 16 colours expected"
checks = {(200, 150): 4, (99, 99): 15, (300, 200): 15, (400, 150): 9, (420, 130): 2, (50, 300): 0}
for (x, y), colour in checks.items():
    assert rows[y][x] == colour, f"pixel ({x}, {y}) is {rows[y][x]}, expected {colour}"
print("screenshot checked")
PY
