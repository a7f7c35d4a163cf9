#!/bin/bash
# The hard benchmark suite's two claims, checked by wartool bench with exact
# scores, side by side in one run:
#   - the floor: the best demo army's exact standard-suite score, from one
#     exact ranking of the demo armies;
#   - every army of suite/hard scores more than that on the standard suite;
#   - the best demo army scores under 40 on the hard suite.
#   bench/hard_suite.sh [BUILD_DIR] [RANKING_FILE]
# A RANKING_FILE keeps the exact ranking of the demo armies, and is read from
# there when it exists (bench/evolve_climb.sh --ranking keeps the same file).
# The status is 1 when a claim does not hold.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/suite_scores.bash"
build=$(cd "${1:-build/release}" && pwd)
ranking=${2:+$(realpath -m "$2")}
game=$build/game
[[ -x $game/wartool ]] || { echo "build the release first (make build): no $game/wartool" >&2; exit 1; }
cd "$game"
compgen -G "suite/hard/*.war" > /dev/null || { echo "no hard suite in $game/suite/hard" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
read -r best_demo floor < <(demo_scores "${ranking:-$work/rank.json}" | sort -k2 -g | tail -1)
echo "floor: the best demo army, $best_demo, scores $floor exactly on the standard suite"
echo
printf "%-10s %9s  %s\n" army standard verdict
failures=0
for army in suite/hard/*.war; do
  score=$(exact_score suite/standard "$army")
  if awk -v s="$score" -v f="$floor" 'BEGIN { exit !(s > f) }'; then verdict="above the floor"; else
    verdict="NOT ABOVE THE FLOOR"; failures=$((failures + 1)); fi
  printf "%-10s %9.3f  %s\n" "$(basename "$army" .war)" "$score" "$verdict"
done
hard=$(exact_score suite/hard "suite/standard/$best_demo.war")
if awk -v s="$hard" 'BEGIN { exit !(s < 40) }'; then verdict="under 40"; else
  verdict="NOT UNDER 40"; failures=$((failures + 1)); fi
echo
echo "the best demo army, $best_demo, on the hard suite: $hard ($verdict)"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $((failures > 0))
