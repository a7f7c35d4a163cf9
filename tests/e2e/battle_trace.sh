#!/bin/bash
# Seeded tournament battles of two demo armies through the real vostrel
# binary, headless on a virtual clock: the trace is the same in every display
# mode and at every speed, scores only grow, the ending matches results.dat
# and the records, and the battle replays the golden trace.
#   battle_trace.sh GAME_DIR SOURCE_DIR   (TALVANOR_UPDATE_GOLDEN=1 records the golden trace)
set -euo pipefail
game=${1:?game folder}
source=${2:?source folder}
golden=$source/tests/battle/golden/demo_battle.trace
south=BALANCED.WAR
north=FORTRESS.WAR

source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"
enter_game_copy "$game"
for f in $south $north; do
  [[ -f $f || -f ${f,,} ]] || { echo "missing demo army $f in $game"; exit 1; }
done
real() { ls | grep -ix "$1"; }
cp "$(real $south)" south.orig
cp "$(real $north)" north.orig

record() { single "$(real "$1")" "$2"; }  # record ARMY OFFSET


first=""
for run in "0 2" "0 1" "0 0" "2500 0" "2500 2"; do
  set -- $run
  cp south.orig "$(real $south)"
  cp north.orig "$(real $north)"
  rm -f trace results.dat
  TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1 TALVANOR_SEED=31337 TALVANOR_TRACE=$work/trace \
    timeout 120 ./vostrel ${south,,} ${north,,} "$1" "$2" 1 > /dev/null || fail "exit status $? (speed $1 mode $2)"
  [[ -f trace ]] || fail "no trace written"
  if [[ -z $first ]]; then
    first=$(cat trace)
    head -1 trace | grep -qx "start south $south north $north" || fail "start line: $(head -1 trace)"
    # Scores never fall from one line to the next.
    awk '/^(click|end) / { n = $(NF - 4) + 0; s = $(NF - 2) + 0
           if (seen && (n < pn || s < ps)) { print "score fell at line " NR; exit 1 }
           pn = n; ps = s; seen = 1 }' trace \
      || fail "scores"
    end=$(tail -1 trace)
    reason=$(awk '{ print $2 }' <<< "$end")
    case $reason in
      north|time-north) winner=$north loser=$south ;;
      south|time-south) winner=$south loser=$north ;;
      draw) winner="" ;;
      *) fail "end line: $end" ;;
    esac
    [[ $(tr -d '\r' < results.dat) == "$winner" ]] || fail "results.dat holds '$(cat results.dat)', expected '$winner'"
    if [[ -n $winner ]]; then
      before_wins=$(single "$([[ $winner == "$south" ]] && echo south.orig || echo north.orig)" 14017)
      after_wins=$(record "$winner" 14017)
      awk -v a="$after_wins" -v b="$before_wins" 'BEGIN { exit !(a == b + 1) }' || fail "wins $before_wins -> $after_wins"
    fi
  else
    [[ $(cat trace) == "$first" ]] || fail "trace differs at speed $1 mode $2"
  fi
done

if [[ -n ${TALVANOR_UPDATE_GOLDEN:-} ]]; then
  printf '%s\n' "$first" > "$golden"
fi
[[ -f $golden ]] || fail "missing $golden (run with TALVANOR_UPDATE_GOLDEN=1 to record it)"
[[ $first == "$(cat "$golden")" ]] || fail "trace differs from the golden battle"
echo "battle trace: same in all modes and speeds, matches the golden battle ($(wc -l <<< "$first") lines)"
