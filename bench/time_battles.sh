#!/bin/bash
# Times complete tournament-mode battles as processes: every ordered pair of
# the demo armies, headless, in a copy of the game folder.
#   bench/time_battles.sh GAME_DIR [PAIRS]
set -euo pipefail
game=${1:?usage: time_battles.sh GAME_DIR [PAIRS]}
pairs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$game"/. "$work"/
cd "$work"
shopt -s nullglob nocaseglob
armies=( *.war )
(( ${#armies[@]} >= 2 )) || { echo "no demo armies in $game" >&2; exit 1; }
n=0
start=$(date +%s.%N)
for south in "${armies[@]}"; do
  for north in "${armies[@]}"; do
    [[ $south == "$north" ]] && continue
    (( n < pairs )) || break 2
    TALVANOR_VIDEO=none TALVANOR_AUDIO=none ./vostrel "$south" "$north" 0 2 1 > /dev/null
    n=$((n + 1))
  done
done
end=$(date +%s.%N)
awk -v n="$n" -v s="$start" -v e="$end" \
  'BEGIN { t = e - s; printf "%d battles in %.2f s: %.1f ms per battle, %.1f battles/s\n", n, t, 1000 * t / n, n / t }'
