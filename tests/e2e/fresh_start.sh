#!/bin/bash
# Every battle runs in a freshly started program: with the same seed, a battle
# fought alone, after the program restarted itself, inside a tournament or as
# the second battle chosen from the menu gives the same trace.
#   fresh_start.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"
enter_game_copy "$game"
seed=43210.5
run() { env TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1 TALVANOR_SEED=$seed "$@"; }

# The battles of a trace file, one per line, with "|" between the trace lines.
battles() { awk '/^start / { b = $0; next } { b = b "|" $0 } /^end / { print b }' "$1"; }
# The battle SOUTH NORTH fought alone in a fresh process.
alone() {
  rm -f alone.trace
  run TALVANOR_TRACE=$work/alone.trace ./vostrel "$1" "$2" 0 2 1 > /dev/null || fail "alone: status $?"
  battles alone.trace
}

# A command-line battle without the tournament flag restarts itself after each
# battle; every battle of the run is the first one again.
expected=$(alone bastion.war gunline.war)
status=0
run TALVANOR_TRACE=$work/restart.trace timeout 4 ./vostrel bastion.war gunline.war 0 2 > /dev/null || status=$?
[[ $status == 124 ]] || fail "the restarting battle ended by itself (status $status)"
count=0
while read -r battle; do
  [[ $battle == "$expected" ]] || fail "battle $((count + 1)) after a restart differs from the first"
  count=$((count + 1))
done < <(battles restart.trace)
((count >= 2)) || fail "only $count battles in 4 s"

# Two battles chosen from the menu in one run.
pick="1 x <down> s <down> <down> n <enter> ~600 k ~5"
run TALVANOR_KEYS="x $pick $pick 6" TALVANOR_TRACE=$work/menu.trace ./vostrel > /dev/null || fail "menu run status"
menu=$(battles menu.trace)
[[ $(wc -l <<< "$menu") == 2 ]] || fail "menu run fought $(wc -l <<< "$menu") battles"
while read -r battle; do
  read -r _ _ south _ north <<< "${battle%%|*}"
  [[ $battle == "$(alone "$south" "$north")" ]] || fail "menu battle $south v $north differs from one fought alone"
done <<< "$menu"

# A whole tournament of three armies, fought in one process.
mkdir spare
for army in *.war *.WAR; do
  [[ -f $army ]] || continue
  case ${army,,} in bastion.war|gunline.war|balanced.war) ;; *) mv "$army" spare/ ;; esac
done
printf ' 1 \r\n' > final.dat
status=0
run TALVANOR_KEYS='a <enter>' TALVANOR_TRACE=$work/tour.trace ./drelmoot > run.log 2>&1 || status=$?
[[ $status == 0 || $status == 3 ]] || fail "tournament status $status: $(cat run.log)"
count=0
while read -r battle; do
  read -r _ _ south _ north <<< "${battle%%|*}"
  [[ $battle == "$(alone "$south" "$north")" ]] || fail "tournament battle $south v $north differs from one fought alone"
  count=$((count + 1))
done < <(battles tour.trace)
[[ $count == 6 ]] || fail "the tournament fought $count battles, not 6"
echo "fresh start: $((count)) tournament battles, 2 menu battles and every restarted battle match battles fought alone"
