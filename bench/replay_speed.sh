#!/bin/bash
# Writing a replay page and a GIF against the floor of a replay, side by side
# in one run, each the processor time (user + system) of the real wartool:
#   - the floor: wartool replay --out, the process, both armies read, the
#     battle played to its end and the replay file written;
#   - --html: the same with the battle recorded click by click, the game's
#     pictures read and the page written; --gif: the same with the GIF.
# Each is the median of RUNS runs (default 9) of the battle to the time limit
# (150 clicks, the longest there is) and of a short victory.
#   bench/replay_speed.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
runs=${2:-9}
game=$build/game
[[ -x $game/wartool ]] || { echo "build the release first (make build): no $game/wartool" >&2; exit 1; }
cd "$game"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The median processor time in milliseconds of RUNS runs of the command.
median_cpu_ms() {
  local times=()
  for ((i = 0; i < runs; ++i)); do
    times+=("$( { TIMEFORMAT="%U %S"; time "$@" > /dev/null; } 2>&1 | awk '{ printf "%.1f", 1000 * ($1 + $2) }')")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-38s %10s %10s %10s %8s %8s\n' "battle" "floor ms" "page ms" "gif ms" "page x" "gif x"
for battle in "phalanx.war fortress.war 0.00" "balanced.war fortress.war 31337"; do
  set -- $battle
  floor=$(median_cpu_ms ./wartool replay "$1" "$2" --seed "$3" --out "$work/b.replay")
  page=$(median_cpu_ms ./wartool replay "$1" "$2" --seed "$3" --out "$work/b.replay" --html "$work/b.html")
  gif=$(median_cpu_ms ./wartool replay "$1" "$2" --seed "$3" --out "$work/b.replay" --gif "$work/b.gif")
  clicks=$(awk '/^ending/ { print $4 }' "$work/b.replay")
  awk -v b="$1 $2 ($clicks clicks)" -v f="$floor" -v p="$page" -v g="$gif" 'BEGIN {
    printf "%-38s %10.1f %10.1f %10.1f %8.2f %8.2f\n", b, f, p, g, p / f, g / f }'
  echo "  sizes: page $(stat -c %s "$work/b.html") bytes, GIF $(stat -c %s "$work/b.gif") bytes"
done
