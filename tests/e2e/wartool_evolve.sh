#!/bin/bash
# wartool evolve in the game folder as a player uses it: Ctrl+C in the middle
# of a run on a terminal leaves a whole, valid best army, whose score bench
# confirms, and the progress line shows meanwhile. The hard suite is shipped.
#   wartool_evolve.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"
enter_game_copy "$game"
[[ -x wartool ]] || fail "no wartool in the game folder"
compgen -G "suite/hard/*.war" > /dev/null || fail "no hard benchmark suite in the game folder"
# Temporary files that other programs had open in the game folder when it was copied.
rm -f .talvanor-*

# Small armies whose key pieces meet on the front rows, so that an exact
# score takes seconds: LAYOUT NAME "ROW COLUMN KIND"...
layout() {
  local name=$1
  shift
  python3 - "$name" "$@" > "$name.txt" <<'PY'
import sys
rows = [["."] * 40 for _ in range(20)]
for piece in sys.argv[2:]:
    row, column, kind = (int(x) for x in piece.split())
    rows[row - 1][column - 1] = "123456789abcdefghi"[kind - 1]
print("author: " + sys.argv[1])
for r in rows:
    print("".join(r))
PY
  ./wartool make "$name.txt" "$name.war" || fail "make $name"
}
mkdir rivals
layout start "20 21 9" "20 3 11" "19 12 13" "17 33 5"
layout duel "20 20 9" "20 5 11" "19 30 17" "18 10 1"
mv duel.war rivals/

# A long run on a terminal, stopped by Ctrl+C once a kept army is scored
# exactly and the search goes on. Its results go to a file, its progress line to the terminal.
# The run gets its own process group (set -m), so that Ctrl+C reaches it as
# from a terminal; script reads nothing, so that it never waits for a terminal
# it does not own.
set -m
script -qfec "echo \$\$ > evolve.pid; exec ./wartool evolve start.war rivals --out best.war --minutes 30 --seed 3 \
  --log climb.log > run.txt" /dev/null < /dev/null > terminal.txt &
terminal=$!
set +m
for _ in $(seq 600); do
  grep -q "confirmed: exact score" climb.log 2>/dev/null && break
  sleep 0.5
done
grep -q "confirmed: exact score" climb.log 2>/dev/null \
  || { kill -TERM "$(cat evolve.pid)"; fail "no kept army was scored exactly in 5 minutes"; }
sleep 3
kill -INT "$(cat evolve.pid)"
status=0
wait $terminal || status=$?
[[ $status == 0 ]] || fail "evolve stopped by Ctrl+C: status $status: $(tr '\r' '\n' < terminal.txt | tail -3)"
grep -q "^Stopped by Ctrl+C" run.txt || fail "no word of the stop: $(head -3 run.txt)"
# grep reads from a process substitution: in a pipe, its early exit would end
# tr by SIGPIPE once the log outgrows the pipe, and pipefail would call that a failure.
grep -q "^round [0-9]* *tried" <(tr '\r' '\n' < terminal.txt) \
  || fail "no progress line on a terminal: $(tr '\r' '\n' < terminal.txt | head -5)"
[[ $(stat -c %s best.war) == 14221 ]] || fail "best.war is not a whole army file"
./wartool show best.war > best.txt || fail "show best.war"
keys=$(grep -v '^#' best.txt | grep -E '^[.1-9a-i?]{40}$' | tr -cd 9 | wc -c)
[[ $keys == 1 ]] || fail "best.war has $keys key pieces"
grep -q "^author: start" best.txt || fail "the author is not kept: $(grep author best.txt)"
half_written=$(ls -A | grep '^\.talvanor-' || true)
[[ -z $half_written ]] || fail "temporary files left behind: $half_written"

# The best score of the run is the score bench gives the written file.
best=$(awk '/^Best score/ { print $3 }' run.txt)
[[ -n $best ]] || fail "no best score: $(head -8 run.txt)"
./wartool bench best.war rivals > bench.txt || fail "bench best.war"
benched=$(awk '/^Score/ { print $2 }' bench.txt)
# bench prints one decimal.
awk -v a="$best" -v b="$benched" 'BEGIN { exit !(a - b <= 0.0505 && b - a <= 0.0505) }' \
  || fail "evolve says $best, bench says $benched"
confirmed=$(grep -o "confirmed: exact score [0-9.]*" climb.log | tail -1 | awk '{ print $4 }')
[[ $confirmed == "$best" ]] || fail "the log's last exact score is not the best: $confirmed against $best"

echo "PASS"
