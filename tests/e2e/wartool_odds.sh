#!/bin/bash
# wartool in the game folder as a player uses it: every TALVANOR_SEED that
# `wartool odds` prints replays a battle with that ending in the real vostrel
# binary; rank draws its picture and bench scores against the standard suite;
# the progress line shows on a terminal only.
#   wartool_odds.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"
enter_game_copy "$game"
[[ -x wartool ]] || fail "no wartool in the game folder"
[[ -d suite/standard ]] || fail "no standard suite in the game folder"
export TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1
unset TALVANOR_SEED TALVANOR_TRACE TALVANOR_KEYS

south=hunters.war
north=kamikaze.war
./wartool odds $south $north --both --json - --sample 512 > odds.json 2> odds.err || fail "odds: $(cat odds.err)"
[[ ! -s odds.err ]] || fail "progress or messages on a standard error that is no terminal: $(cat odds.err)"

# "SOUTH NORTH ENDING SEED" for every ending that has a seed, both ways round.
python3 - odds.json > replays <<'PY'
import json, sys
j = json.load(open(sys.argv[1]))
for table in (j, j["swapped"]):
    for ending, entry in table["endings"].items():
        if "seed" in entry:
            print(table["south"], table["north"], ending, entry["seed"])
PY
[[ $(wc -l < replays) -ge 2 ]] || fail "too few endings to replay: $(cat replays)"
while read -r s n ending seed; do
  rm -f trace
  TALVANOR_SEED=$seed TALVANOR_TRACE=$work/trace timeout 120 ./vostrel "$s" "$n" 0 2 1 > /dev/null \
    || fail "vostrel $s $n with seed $seed: status $?"
  reason=$(tail -1 trace | awk '{ print $2 }')
  [[ $reason == "$ending" ]] || fail "TALVANOR_SEED=$seed vostrel $s $n ended $reason, wartool said $ending"
done < replays

./wartool rank suite/standard --sample 8 --png rank.png --csv rank.csv > rank.txt || fail "rank"
grep -q "^Ranking of 9 armies" rank.txt || fail "rank standings: $(head -3 rank.txt)"
[[ $(head -c 8 rank.png | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "rank.png is no PNG"
[[ $(wc -l < rank.csv) == 73 ]] || fail "rank.csv: $(wc -l < rank.csv) lines, expected a heading and 72 pairs"

./wartool bench $south suite/standard --sample 8 > bench.txt || fail "bench"
grep -Eq "^Score [0-9.]+ of 100" bench.txt || fail "bench score: $(head -3 bench.txt)"
grep -q "(8 armies; the army itself left out)" bench.txt || fail "bench should leave the army itself out of the suite: $(head -1 bench.txt)"

# On a terminal the progress line shows the bar and the battles.
script -qfec "./wartool odds $south $north --sample 4000 -j 1 > /dev/null" /dev/null > terminal.txt \
  || fail "odds on a terminal"
grep -q "of 4000 battles" terminal.txt || fail "no progress line on a terminal: $(tr '\r' '\n' < terminal.txt | tail -3)"
echo "PASS"
