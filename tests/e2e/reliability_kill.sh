#!/bin/bash
# Kills the real game programs at random moments and checks that nothing is
# lost or torn: every army file keeps its length and readable fields, and the
# records count every battle quorn has recorded plus at most the one battle in
# progress (its result is saved first, then the winner's record, then the
# loser's); after the killed tournament has been resumed and played to its
# end, that battle counts in the standings and the records miss at most it. Then one
# tournament is killed again and again and resumed each time: a battle whose
# result was saved is never fought again, so the records never run ahead of
# the standings and fall behind them by at most one battle per kill, and the
# temporary files of killed programs are gone after the next start.
#   reliability_kill.sh GAME_DIR SOURCE_DIR [ITERATIONS]
# ITERATIONS (default 4, or TALVANOR_KILL_ITERATIONS) kills of a battle ending,
# as many of a tournament run by drelmoot, and twice as many of one tournament.
set -euo pipefail
game=${1:?game folder}
iterations=${3:-${TALVANOR_KILL_ITERATIONS:-4}}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"  # fail, single
export TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1

# A fresh copy of the game folder with a fresh, finished tournament state.
fresh() {
  rm -rf "$work/game" && mkdir "$work/game"
  cp -a "$game"/. "$work/game"/
  cd "$work/game"
  rm -f quorn.dat quorn.cfg results.dat trun.bat tstats.dat
  printf ' 1 \r\n' > final.dat
  # Five armies: a round robin of 20 battles, short enough to play to the end.
  mkdir spare
  ls | grep -i '\.war$' | tail -n +6 | while read -r extra; do mv "$extra" spare/; done
  armies=$(ls | grep -i '\.war$')
  [[ -n $armies ]] || fail "no army files in $game"
  for a in $armies; do [[ $(stat -c %s "$a") -ge 14221 ]] || fail "$a is short to begin with"; done
}

# Sum of the wins (14017) or the losses (14217) of all army files.
record_sum() { local sum=0 v; for a in $armies; do v=$(single "$a" "$1"); sum=$(awk -v s="$sum" -v v="$v" 'BEGIN {print s + v}'); done; echo "$sum"; }

# Every army file whole: its length and the author and record fields readable.
check_armies() {
  for a in $armies; do
    [[ $(stat -c %s "$a") -eq 14221 ]] || fail "$1: $a has $(stat -c %s "$a") bytes"
    for offset in 14017 14217; do
      v=$(single "$a" $offset)
      [[ $v =~ ^[0-9]+$ ]] || fail "$1: $a holds \"$v\" at $offset"
    done
    [[ $(dd if="$a" bs=1 skip=13617 count=21 status=none | wc -c) -eq 21 ]] || fail "$1: $a author"
  done
  # results.dat is either absent or one whole line.
  if [[ -e results.dat ]]; then
    [[ $(tail -c 2 results.dat | od -An -c | tr -d ' ') == '\r\n' ]] || fail "$1: results.dat torn"
  fi
}

# Battles of quorn.dat with the given outcomes (an extended regular expression).
battles() {
  if [[ -e quorn.dat ]]; then tr -d '\r' < quorn.dat | grep -cE "^BATTLE .* ($1)\$" || true; else echo 0; fi
}

# A random moment in seconds (0.00-MAX), from the shell's own generator.
moment() { awk -v r="$RANDOM" -v max="$1" 'BEGIN {printf "%.2f", r / 32767 * max}'; }

kill_at() {
  local seconds=$1; shift
  "$@" > /dev/null 2>&1 &
  local pid=$!
  sleep "$seconds"
  kill -9 "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
}

# 1. A tournament battle killed at a random moment, most often around its end.
for ((i = 1; i <= iterations; i++)); do
  fresh
  set -- $armies
  wins=$(record_sum 14017) losses=$(record_sum 14217)
  RANDOM=$i
  kill_at "$(moment 0.6)" env TALVANOR_SEED=$i ./vostrel "$1" "$2" 0 2 1
  check_armies "battle kill $i"
  dw=$(awk -v a="$(record_sum 14017)" -v b="$wins" 'BEGIN {print a - b}')
  dl=$(awk -v a="$(record_sum 14217)" -v b="$losses" 'BEGIN {print a - b}')
  [[ ($dw == 0 && $dl == 0) || ($dw == 1 && $dl == 0) || ($dw == 1 && $dl == 1) ]] ||
    fail "battle kill $i: wins +$dw, losses +$dl"
  # A result saved comes before the records: no record without a result.
  [[ $dw == 0 || -e results.dat ]] || fail "battle kill $i: a record without results.dat"
done

# 2. A tournament run by drelmoot (new tournament, settings accepted) killed
#    at a random moment: the records may be ahead of quorn's by the battle in
#    progress only.
for ((i = 1; i <= iterations; i++)); do
  fresh
  wins=$(record_sum 14017) losses=$(record_sum 14217)
  RANDOM=$((100 + i))
  kill_at "$(moment 2)" env TALVANOR_SEED=$i TALVANOR_KEYS="x <enter>" ./drelmoot
  check_armies "tournament kill $i"
  recorded=0
  if [[ -e quorn.dat ]]; then
    head -1 quorn.dat | grep -q '^QUORN TOURNAMENT 1' || fail "tournament kill $i: quorn.dat torn"
    recorded=$(tr -d '\r' < quorn.dat | grep -cE '^BATTLE .* (SOUTH|NORTH)$' || true)
  fi
  dw=$(awk -v a="$(record_sum 14017)" -v b="$wins" -v r="$recorded" 'BEGIN {print a - b - r}')
  dl=$(awk -v a="$(record_sum 14217)" -v b="$losses" -v r="$recorded" 'BEGIN {print a - b - r}')
  [[ ($dw == 0 && $dl == 0) || ($dw == 1 && $dl == 0) || ($dw == 1 && $dl == 1) ]] ||
    fail "tournament kill $i: records ahead of quorn.dat by wins $dw, losses $dl ($recorded recorded)"
  # Resumed after the kill, the tournament plays to its end.
  if tr -d '\r' < final.dat | grep -qx ' 0 '; then
    env TALVANOR_SEED=$i TALVANOR_KEYS="x y" ./drelmoot > /dev/null 2>&1 || true
  fi
  tr -d '\r' < final.dat | grep -qx ' 1 ' || fail "tournament kill $i: the resumed tournament did not finish"
  [[ $(battles PENDING) == 0 ]] || fail "tournament kill $i: battles left pending"
  check_armies "tournament resumed $i"
  finished=$(battles 'SOUTH|NORTH')
  rw=$(awk -v a="$(record_sum 14017)" -v b="$wins" -v r="$finished" 'BEGIN {print a - b - r}')
  rl=$(awk -v a="$(record_sum 14217)" -v b="$losses" -v r="$finished" 'BEGIN {print a - b - r}')
  # The result saved by the battle in progress is taken in at the resume, so
  # the records may miss that battle's win and loss (or its loss), never more.
  [[ ($rw == 0 && $rl == 0) || ($rw == 0 && $rl == -1) || ($rw == -1 && $rl == -1) ]] ||
    fail "tournament resumed $i: records off quorn.dat by wins $rw, losses $rl"
  echo "tournament kill $i: $recorded battles recorded at the kill, $finished at the end, records off by $rw/$rl"
done
# 3. One tournament of seven armies (42 battles) killed again and again,
#    resumed after every kill, until it is finished.
fresh
mv spare/* . 2> /dev/null || true
armies=$(ls | grep -i '\.war$' | head -7)
for extra in $(ls | grep -i '\.war$' | tail -n +8); do mv "$extra" spare/; done
wins=$(record_sum 14017) losses=$(record_sum 14217)
kills=0
RANDOM=500
keys="x y <enter>"  # resumes when asked; otherwise accepts the settings of a new tournament
for ((k = 1; k <= 2 * iterations; k++)); do
  [[ $k -gt 1 ]] && tr -d '\r' < final.dat | grep -qx ' 1 ' && break  # finished between the kills
  kills=$k
  kill_at "$(moment 2)" env TALVANOR_SEED=$k TALVANOR_TRACE=trace.txt TALVANOR_KEYS="$keys" ./drelmoot
  check_armies "kill $k of one tournament"
  decided=$(battles 'SOUTH|NORTH')
  dw=$(awk -v a="$(record_sum 14017)" -v b="$wins" -v r="$decided" 'BEGIN {print a - b - r}')
  [[ $dw -le 1 ]] || fail "kill $k of one tournament: the records are $dw battles ahead of the standings"
done
printf 'left by a killed program' > .talvanor-AbCdEf
# The last start resumes the tournament; one finished between the kills is
# left as it is (Q at the first screen), and the start only tidies up.
last_keys=$keys
tr -d '\r' < final.dat | grep -qx ' 1 ' && last_keys="q"
timeout 600 env TALVANOR_SEED=99 TALVANOR_TRACE=trace.txt TALVANOR_KEYS="$last_keys" ./drelmoot > /dev/null 2>&1 || true
tr -d '\r' < final.dat | grep -qx ' 1 ' || fail "one tournament: not finished after $kills kills"
[[ $(battles PENDING) == 0 ]] || fail "one tournament: battles left pending"
check_armies "one tournament"
left=$(find . -maxdepth 1 -name '.talvanor-*' | wc -l)
[[ $left == 0 ]] || fail "one tournament: $left temporary files left after the last start"
decided=$(battles 'SOUTH|NORTH')
dw=$(awk -v a="$(record_sum 14017)" -v b="$wins" 'BEGIN {print a - b}')
dl=$(awk -v a="$(record_sum 14217)" -v b="$losses" 'BEGIN {print a - b}')
# The records miss at most the battle each kill cut short between its result
# and its records; they never count a battle the standings lack.
[[ $dw -le $decided && $dl -le $dw && $((decided - dl)) -le $kills ]] ||
  fail "one tournament: $decided decided battles in the standings, records +$dw wins +$dl losses after $kills kills"
fights=$(grep -c '^start ' trace.txt || true)
fought=$(battles 'SOUTH|NORTH|DRAW')
[[ $fights -le $((fought + kills)) ]] || fail "one tournament: $fights battles fought for $fought results and $kills kills"
echo "one tournament killed $kills times: $fought battles, $fights fought, records +$dw/+$dl for $decided decided"
echo "reliability kill: $iterations battle kills, $iterations tournament kills and $kills kills of one tournament left every record whole"
