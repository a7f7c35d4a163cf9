#!/bin/bash
# wartool's exact odds and rankings against the floor of a click, side by
# side in one run:
#   - the floor: BM_ClickFloor of talvanor_bench, the bare work of one click
#     (two draws of the generator and the digit for each of the 1600 cells);
#   - wartool odds SOUTH NORTH --json on every core: processor time (user +
#     system) per click played ("clicks" of the JSON), its ratio to the floor,
#     and wall time over processor time (both cores busy: about 0.5);
#   - wartool rank of the standard suite (the nine demo armies, 72 ordered
#     pairings, exact): time and battles per second.
#   bench/odds_speed.sh [BUILD_DIR] [SOUTH.war NORTH.war]
# With RANKING_PNG=FILE the ranking's picture is kept there (the README's
# example picture comes from this run).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/timed.bash"
build=$(cd "${1:-build/release}" && pwd)
south=${2:-balanced.war}
north=${3:-fortress.war}
game=$build/game
bench=$build/bench/talvanor_bench
[[ -x $game/wartool && -x $bench ]] || { echo "build the release first (make build): no $game/wartool or $bench" >&2; exit 1; }
ranking_png=${RANKING_PNG:+$(realpath -m "$RANKING_PNG")}
cd "$game"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
"$bench" --benchmark_filter='^BM_ClickFloor$' --benchmark_format=json --benchmark_min_time=1 > "$work/floor.json"
floor_us=$(python3 -c 'import json,sys; b=json.load(open(sys.argv[1]))["benchmarks"][0]; print(b["cpu_time"])' "$work/floor.json")

read -r wall cpu < <(timed "$work/odds.json" ./wartool odds "$south" "$north" --json -)
clicks=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["clicks"])' "$work/odds.json")
awk -v wall="$wall" -v cpu="$cpu" -v clicks="$clicks" -v floor="$floor_us" -v s="$south" -v n="$north" 'BEGIN {
  per_click = 1e6 * cpu / clicks
  printf "floor: %.2f us CPU per click (%.2f ns per cell)\n", floor, 1000 * floor / 1600
  printf "wartool odds %s %s: %.2f s wall, %.2f s CPU, %d battles/s, %d clicks (%.1f per battle)\n", s, n, wall, cpu, 65536 / wall, clicks, clicks / 65536
  printf "  CPU per click %.2f us = %.2f x the floor; wall / CPU = %.2f\n", per_click, per_click / floor, wall / cpu
}'

png=()
[[ -z $ranking_png ]] || png=(--png "$ranking_png")
read -r wall cpu < <(timed "$work/rank.txt" ./wartool rank suite/standard --json "$work/rank.json" "${png[@]}")
read -r battles clicks < <(python3 -c 'import json,sys; j=json.load(open(sys.argv[1])); print(j["battles"], j["clicks"])' "$work/rank.json")
awk -v wall="$wall" -v cpu="$cpu" -v battles="$battles" -v clicks="$clicks" -v floor="$floor_us" 'BEGIN {
  per_click = 1e6 * cpu / clicks
  printf "wartool rank suite/standard (9 armies, 72 pairings): %.1f s wall, %.1f s CPU, %d battles, %d battles/s\n", wall, cpu, battles, battles / wall
  printf "  CPU per click %.2f us = %.2f x the floor; wall / CPU = %.2f\n", per_click, per_click / floor, wall / cpu
}'
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
