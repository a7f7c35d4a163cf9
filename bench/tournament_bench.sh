#!/bin/bash
# Times a whole tournament of the demo armies through the real programs,
# headless on the virtual clock (pauses and waits take no real time), and
# reports battles per second. Usage: bench/tournament_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build/release}
runs=${2:-3}
game=$(cd "$build/game" 2>/dev/null && pwd) || { echo "no game folder in $build: build it first (make build)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
best=0
for run in $(seq "$runs"); do
  rm -rf "$work/game"
  cp -r "$game" "$work/game"
  cd "$work/game"
  rm -f quorn.cfg quorn.dat tstats.dat
  printf ' 1 \r\n' > final.dat
  start=$(date +%s.%N)
  status=0
  # The run ends with status 3 at the last wait for a key: no keys left.
  TALVANOR_VIDEO=none TALVANOR_FAST=1 TALVANOR_KEYS='a <enter>' ./drelmoot > run.log 2>&1 || status=$?
  end=$(date +%s.%N)
  [ "$status" = 0 ] || [ "$status" = 3 ] || { echo "drelmoot failed ($status)"; cat run.log; exit 1; }
  [ "$(tr -d '\r' < final.dat)" = " 1 " ] || { echo "the tournament did not complete"; exit 1; }
  battles=$(tr -d '\r' < quorn.dat | grep -Ec '^BATTLE .* (SOUTH|NORTH|DRAW)$' || true)
  armies=$(grep -c '^ARMY ' quorn.dat || true)
  rate=$(awk -v b="$battles" -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", b / (e - s) }')
  awk -v r="$run" -v a="$armies" -v b="$battles" -v s="$start" -v e="$end" -v rate="$rate" \
    'BEGIN { printf "run %d: %d armies, %d battles in %.2f s: %s battles/s\n", r, a, b, e - s, rate }'
  best=$(awk -v a="$best" -v b="$rate" 'BEGIN { print (b > a ? b : a) }')
  cd - > /dev/null
done
echo "tournament: best $best battles/s"
