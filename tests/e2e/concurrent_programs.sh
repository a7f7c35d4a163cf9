#!/bin/bash
# Programs sharing one game folder: battles ending at the same moment in
# parallel battle programs each add their win and loss (none is written over
# another), and a second tournament runner started while a tournament is in
# progress says so and leaves that tournament alone.
#   concurrent_programs.sh GAME_DIR SOURCE_DIR [BATTLES_PER_LOOP]
set -euo pipefail
game=${1:?game folder}
per_loop=${3:-12}
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"  # enter_game_copy, fail, single
enter_game_copy "$game"
export TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1

armies=($(ls | grep -i '\.war$'))
south=${armies[0]} north=${armies[1]}
sum() { awk -v a="$(single "$south" "$1")" -v b="$(single "$north" "$1")" 'BEGIN {print a + b}'; }
wins=$(sum 14017) losses=$(sum 14217)

# 1. Four loops of tournament battles between the same two armies.
for loop in 1 2 3 4; do
  (
    for ((i = 1; i <= per_loop; i++)); do
      TALVANOR_SEED=$((loop * 1000 + i)) TALVANOR_TRACE=$work/trace$loop ./vostrel "$south" "$north" 0 2 1 > /dev/null 2>&1
    done
  ) &
done
wait
decided=$(cat "$work"/trace? | grep -cE '^end (north|south|time-north|time-south) ')
dw=$(awk -v a="$(sum 14017)" -v b="$wins" 'BEGIN {print a - b}')
dl=$(awk -v a="$(sum 14217)" -v b="$losses" 'BEGIN {print a - b}')
[[ $dw == "$decided" && $dl == "$decided" ]] ||
  fail "$((4 * per_loop)) battles in parallel, $decided decided: wins +$dw, losses +$dl"
echo "$((4 * per_loop)) battles in four parallel programs: every win and loss counted"

# 2. A second runner while a tournament is in progress.
for extra in "${armies[@]:5}"; do rm "$extra"; done
rm -f quorn.dat quorn.cfg results.dat trun.bat tstats.dat
printf ' 1 \r\n' > final.dat
TALVANOR_KEYS="a <enter>" ./drelmoot > /dev/null 2>&1 &
first=$!
trap 'kill "$first" 2> /dev/null || true; wait || true; rm -rf "$work"' EXIT
for ((i = 0; i < 600; i++)); do
  [[ -s trun.bat ]] && break
  sleep 0.1
done
[[ -s trun.bat ]] || fail "the first runner set up no tournament"
status=0
TALVANOR_KEYS="a y ~5 x" timeout 120 ./drelmoot > /dev/null 2> "$work/second.err" || status=$?
[[ $status == 1 ]] || fail "the second runner ended with status $status"
grep -q 'Another tournament runner is at work' "$work/second.err" || fail "the second runner did not say so"
wait "$first" || true
tr -d '\r' < final.dat | grep -qx ' 1 ' || fail "the first runner's tournament did not finish"
battles=$(tr -d '\r' < quorn.dat | grep -cE '^BATTLE .* (SOUTH|NORTH|DRAW)$')
[[ $battles == 20 ]] || fail "$battles battles in the standings of five armies"
echo "a second runner left the tournament in progress alone"
