#!/bin/bash
# The climb of every demo army under wartool evolve, and the exact
# standard-suite scores of what it found, checked by wartool bench:
#   - the floor: the best demo army's exact score, the mark each climb should
#     reach (every demo army's exact score from one exact ranking);
#   - for each demo army: its exact score, the best score the evolver
#     printed, bench's exact score of the army it wrote, the minutes of the
#     search and of the whole run, and the share of the 2 cores it got (the
#     machine is shared: a climb on half a core is a climb of half the time);
#   - whether the climb reached the floor, and for the best demo army itself
#     whether it gained at least 5 points.
#   bench/evolve_climb.sh [BUILD_DIR] [--minutes M] [--seed N] [--armies "a b ..."] [--keep DIR]
#                         [--ranking FILE]
# M defaults to 10; --keep leaves the evolved armies, logs and charts in DIR;
# --ranking keeps the exact ranking of the demo armies in FILE and takes it
# from there when FILE exists (it changes only with the rules or the armies).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/suite_scores.bash"
build=build/release
minutes=10
seed=1
armies=""
keep=""
ranking=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --minutes) minutes=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --armies) armies=$2; shift 2 ;;
    --keep) keep=$(realpath -m "$2"); shift 2 ;;
    --ranking) ranking=$(realpath -m "$2"); shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done
build=$(cd "$build" && pwd)
game=$build/game
[[ -x $game/wartool ]] || { echo "build the release first (make build): no $game/wartool" >&2; exit 1; }
cd "$game"
work=${keep:-$(mktemp -d)}
mkdir -p "$work"
[[ -n $keep ]] || trap 'rm -rf "$work"' EXIT
[[ -n $armies ]] || armies=$(cd suite/standard && ls *.war | sed 's/\.war$//')

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
declare -A demo_score
while read -r name score; do demo_score[$name]=$score; done < <(demo_scores "${ranking:-$work/rank.json}")
read -r best_demo floor < <(for a in "${!demo_score[@]}"; do echo "$a ${demo_score[$a]}"; done | sort -k2 -g | tail -1)
echo "floor: the best demo army, $best_demo, scores $floor exactly"
echo
printf "%-10s %8s %8s %8s %7s %7s %6s  %s\n" army start printed bench search whole cores verdict
for army in $armies; do
  out=$work/$army-evolved.war
  TIMEFORMAT="%R %U %S"
  times=$( { time ./wartool evolve "suite/standard/$army.war" suite/standard --out "$out" --minutes "$minutes" \
      --seed "$seed" --log "$work/$army.log" --png "$work/$army.png" > "$work/$army.txt"; } 2>&1 )
  start=${demo_score[$army]}
  printed=$(sed -n 's/^Best score  *\([0-9.]*\).*/\1/p' "$work/$army.txt")
  exact=$(exact_score suite/standard "$out")
  awk -v a="$army" -v s="$start" -v p="$printed" -v e="$exact" -v m="$minutes" -v t="$times" -v f="$floor" \
      -v top="$best_demo" 'BEGIN {
    split(t, w, " ")
    verdict = (a == top) ? ((e - s >= 5) ? "gained 5 or more" : "gained under 5") \
                         : ((e >= f) ? "reached the floor" : "below the floor")
    if (p != e) verdict = verdict ", PRINTED SCORE DIFFERS FROM BENCH"
    printf "%-10s %8.3f %8.3f %8.3f %6.1fm %6.1fm %6.2f  %s\n", a, s, p, e, m, w[1] / 60, (w[2] + w[3]) / w[1], verdict
  }'
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
