#!/bin/bash
# The speaker's tones as a sound device records them. SDL's disk audio driver
# writes what it is given to a file and asks for 512 samples every 10 ms, about
# 7% faster than they last; every tone must still be recorded whole, at its
# frequency and for its length. Each 7 pressed on the menu plays 5000, 37, 1000,
# 37, 1000 and 37 Hz for one clock tick each (about 57 ms). The x ends the
# credits early; the menu throws it away.
#   sdl_speaker_tones.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
lib=$(cd "$(dirname "${BASH_SOURCE[0]}")/lib" && pwd)
source "$lib/game_copy.bash"
rerun_on_virtual_display "$0" "$@"
enter_game_copy "$game"
# SDL's X11 and D-Bus libraries keep small buffers to the end of the process.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

printf ' 1 \r\n' > snd.dat
status=0
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/sound.raw \
  TALVANOR_KEYS="x ~1 7 ~1 7 ~1 7 ~1 7 ~1 7 ~1 7 ~1 <close>" ./vostrel 2> "$work/stderr" || status=$?
[[ $status == 0 ]] || fail "the menu ended with status $status: $(cat "$work/stderr")"
grep -q "no audio device" "$work/stderr" && fail "no sound: $(cat "$work/stderr")"
grep -q "no display" "$work/stderr" && fail "no window: $(cat "$work/stderr")"

python3 - "$work/sound.raw" "$lib" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from tones import read_samples, tones

RATE = 48000
TICK_SAMPLES = 33 * 2048 / 1193182 * RATE  # one tick's tone: 33 steps of 2048 timer periods
PRESS = [5000, 37, 1000, 37, 1000, 37]

found = tones(read_samples(sys.argv[1]), RATE)
listing = "\n".join(f"  {s / RATE:7.3f} s {n / RATE * 1000:6.1f} ms {f:7.1f} Hz" for s, n, f in found)
faults = []
# Every tone of the run (the title's lettering plays tones too) lasts one tick.
for start, length, freq in found:
    if abs(length / TICK_SAMPLES - 1) > 0.06:
        faults.append(f"the {freq:.0f} Hz tone at {start / RATE:.3f} s lasts {length / RATE * 1000:.1f} ms")
# From the first press on, the tones are the presses' sequences, whole.
first = next((k for k, (_, _, f) in enumerate(found) if abs(f - 5000) < 250), len(found))
heard = [f for _, _, f in found[first:]]
expected = PRESS * 6
matches = len(heard) == len(expected) and all(
    abs(h / e - 1) <= (0.12 if e == 37 else 0.03) for h, e in zip(heard, expected))
if not matches:
    faults.append(f"after the first press: {[round(h) for h in heard]}, expected {expected}")
if faults:
    print("FAIL: " + "\n".join(faults) + "\nrecorded:\n" + listing)
    sys.exit(1)
print(f"{len(found)} tones, each whole")
PY
