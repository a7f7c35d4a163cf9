#!/bin/bash
# wartool's exact odds and rankings against the floor of a click, side by
# side in one run:
#   - the floor: BM_ClickFloor of talvanor_bench, the bare work of one click
#     (two draws of the generator and the digit for each of the 1600 cells),
#     measured again just before every odds run;
#   - wartool odds SOUTH NORTH --json on every core, for two demo pairings and
#     four dense ones built from bench/armies (long battles, about 220
#     and 260 pieces that take turns in each army): processor time (user + system)
#     per click played ("clicks" of the JSON), its ratio to the floor, and
#     wall time over processor time (both cores busy: about 0.5). Every
#     pairing runs REPS times (3), the pairings taking turns; the medians are
#     printed, then the worst pairing's median ratio and the mean of them;
#   - wartool rank of the standard suite (the nine demo armies, 72 ordered
#     pairings, exact): time and battles per second.
#   bench/odds_speed.sh [BUILD_DIR] [SOUTH.war NORTH.war]
# A pairing given on the command line is measured alone. SAMPLE=N plays N
# start states of each pairing instead of all (a quick look). With RANK=0 the
# ranking is left out; with RANKING_PNG=FILE its picture is kept there (the
# README's example picture comes from this run).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/timed.bash"
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build/release}" && pwd)
game=$build/game
bench=$build/bench/talvanor_bench
reps=${REPS:-3}
sample=()
[[ -z ${SAMPLE:-} ]] || sample=(--sample "$SAMPLE")
[[ -x $game/wartool && -x $bench ]] || { echo "build the release first (make build): no $game/wartool or $bench" >&2; exit 1; }
ranking_png=${RANKING_PNG:+$(realpath -m "$RANKING_PNG")}
cd "$game"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ $# -ge 3 ]]; then
  pairings=("$2 $3")
else
  for layout in "$here"/armies/*.txt; do
    ./wartool make "$layout" "$work/$(basename "$layout" .txt).war" > /dev/null
  done
  pairings=("balanced.war fortress.war" "kamikaze.war balanced.war"
            "$work/throng.war $work/throng.war" "$work/throng.war $work/bulwark.war"
            "$work/bulwark.war $work/throng.war" "$work/bulwark.war $work/bulwark.war")
fi

# The floor's processor time per click in microseconds.
floor_us() {
  "$bench" --benchmark_filter='^BM_ClickFloor$' --benchmark_format=json --benchmark_min_time=0.5 > "$work/floor.json"
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["benchmarks"][0]["cpu_time"])' "$work/floor.json"
}

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
# One line per run: PAIRING_INDEX FLOOR_US WALL CPU CLICKS
for ((rep = 1; rep <= reps; ++rep)); do
  for i in "${!pairings[@]}"; do
    read -r south north <<< "${pairings[$i]}"
    floor=$(floor_us)
    read -r wall cpu < <(timed "$work/odds.json" ./wartool odds "$south" "$north" "${sample[@]}" --json -)
    clicks=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["clicks"])' "$work/odds.json")
    echo "$i $floor $wall $cpu $clicks" >> "$work/runs.txt"
  done
done
names=()
for p in "${pairings[@]}"; do
  read -r south north <<< "$p"
  names+=("$(basename "$south" .war) v $(basename "$north" .war)")
done
python3 - "$work/runs.txt" "${SAMPLE:-65536}" "${names[@]}" <<'EOF'
import statistics, sys
runs = [line.split() for line in open(sys.argv[1])]
battles = int(sys.argv[2])
names = sys.argv[3:]
kind = "exact odds" if battles == 65536 else f"odds from {battles} start states"
print(f"{kind} (wartool odds on every core), {len(runs) // len(names)} runs of each pairing, medians:")
print(f"  {'pairing':<22} {'clicks/battle':>13} {'CPU/click':>10} {'floor':>8} {'x floor':>8}  {'(runs)':<18} {'wall/CPU':>8}")
medians = []
for i, name in enumerate(names):
    mine = [r for r in runs if int(r[0]) == i]
    floor = statistics.median(float(r[1]) for r in mine)
    per_click = statistics.median(1e6 * float(r[3]) / int(r[4]) for r in mine)
    ratios = [1e6 * float(r[3]) / int(r[4]) / float(r[1]) for r in mine]
    ratio = statistics.median(ratios)
    medians.append((ratio, name))
    wall_cpu = statistics.median(float(r[2]) / float(r[3]) for r in mine)
    shown = " ".join(f"{x:.2f}" for x in sorted(ratios))
    print(f"  {name:<22} {int(mine[0][4]) / battles:>13.1f} {per_click:>8.2f}us {floor:>6.2f}us {ratio:>7.2f}x  ({shown:<16}) {wall_cpu:>8.2f}")
worst = max(medians)
print(f"worst pairing: {worst[1]}, CPU per click {worst[0]:.2f} x the floor; mean of the pairings {statistics.mean(m for m, _ in medians):.2f} x")
EOF

[[ ${RANK:-1} == 0 ]] && { echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"; exit 0; }
floor=$(floor_us)
png=()
[[ -z $ranking_png ]] || png=(--png "$ranking_png")
read -r wall cpu < <(timed "$work/rank.txt" ./wartool rank suite/standard --json "$work/rank.json" "${png[@]}")
read -r battles clicks < <(python3 -c 'import json,sys; j=json.load(open(sys.argv[1])); print(j["battles"], j["clicks"])' "$work/rank.json")
awk -v wall="$wall" -v cpu="$cpu" -v battles="$battles" -v clicks="$clicks" -v floor="$floor" 'BEGIN {
  per_click = 1e6 * cpu / clicks
  printf "wartool rank suite/standard (9 armies, 72 pairings): %.1f s wall, %.1f s CPU, %d battles, %d battles/s\n", wall, cpu, battles, battles / wall
  printf "  CPU per click %.2f us = %.2f x the floor (%.2f us); wall / CPU = %.2f\n", per_click, per_click / floor, floor, wall / cpu
}'
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
