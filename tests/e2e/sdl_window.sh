#!/bin/bash
# Runs the platform demo in a real SDL window on a virtual X display, driven by
# a key script, and checks the screenshot it leaves.
# Usage: bash sdl_window.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game_dir=$1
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
  xvfb-run -a "$game_dir/talvanor" platdemo one two 2>"$work/stderr" || status=$?
cat "$work/stderr" >&2
if [ "$status" -ne 0 ]; then echo "platdemo ended with status $status"; exit 1; fi
if grep -q "no display" "$work/stderr"; then echo "the demo did not open a window"; exit 1; fi

python3 - "$work/shot.png" <<'PY'
import struct, sys, zlib

data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
pos, chunks = 8, {}
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    chunks.setdefault(kind, b"")
    chunks[kind] += data[pos + 8:pos + 8 + length]
    pos += 12 + length
width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
assert (width, height, depth, colour_type) == (640, 480, 8, 3), (width, height, depth, colour_type)
assert len(chunks[b"PLTE"]) == 48, "palette of 16 colours expected"

raw = zlib.decompress(chunks[b"IDAT"])
rows, prev, stride = [], bytearray(width), width + 1
for y in range(height):
    kind, line = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
    for x in range(width):
        left = line[x - 1] if x else 0
        up, up_left = prev[x], prev[x - 1] if x else 0
        if kind == 1: line[x] = (line[x] + left) & 255
        elif kind == 2: line[x] = (line[x] + up) & 255
        elif kind == 3: line[x] = (line[x] + (left + up) // 2) & 255
        elif kind == 4:
            p = left + up - up_left
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
            line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 255
    rows.append(line)
    prev = line

checks = {(200, 150): 4, (99, 99): 15, (300, 200): 15, (400, 150): 9, (420, 130): 2, (50, 300): 0}
for (x, y), colour in checks.items():
    assert rows[y][x] == colour, f"pixel ({x}, {y}) is {rows[y][x]}, expected {colour}"
print("screenshot checked")
PY
