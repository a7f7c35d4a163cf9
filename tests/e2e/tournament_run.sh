#!/bin/bash
# A whole tournament of the demo armies, headless: the runner drelmoot starts
# it, quorn organises it, vostrel fights every battle. Usage: GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game"/. "$work"
cd "$work"
rm -f quorn.cfg quorn.dat tstats.dat
printf ' 1 \r\n' > final.dat   # no tournament under way: no resume question

# Any key at the first screen, Enter on quorn's settings screen. The last
# wait for a key ends the headless run with status 3 (no keys left).
status=0
TALVANOR_VIDEO=none TALVANOR_FAST=1 TALVANOR_KEYS='a <enter>' ./drelmoot > run.log 2>&1 || status=$?
fail() { echo "FAIL: $*"; cat run.log; exit 1; }
[ "$status" = 0 ] || [ "$status" = 3 ] || fail "drelmoot ended with status $status"

[ "$(tr -d '\r' < final.dat)" = " 1 " ] || fail "final.dat does not mark the tournament complete"
[ -s tstats.dat ] || fail "no tstats.dat"

armies=$(ls | grep -ci '\.war$')
pending=$(grep -c ' PENDING$' quorn.dat || true)
[ "$pending" = 0 ] || fail "$pending battles never fought"
fought=$(grep -c '^BATTLE ' quorn.dat)
[ "$fought" = $((armies * (armies - 1))) ] || fail "$fought battles for $armies armies"

# The table: one row per army; wins and losses balance, every army fought
# 2 (n - 1) battles, points are 2 per win and 1 per draw.
tr -d '\r' < tstats.dat | awk -v armies="$armies" '
  $2 ~ /\.WAR$/ && NF == 7 {
    rows++; wins += $4; losses += $5
    if ($3 != 2 * (armies - 1)) { print "battles of " $2 ": " $3; bad = 1 }
    if ($3 != $4 + $5 + $6) { print "row of " $2 " does not add up"; bad = 1 }
    if ($7 != 2 * $4 + $6) { print "points of " $2 ": " $7; bad = 1 }
  }
  END {
    if (rows != armies) { print rows " rows for " armies " armies"; bad = 1 }
    if (wins != losses) { print wins " wins against " losses " losses"; bad = 1 }
    exit bad
  }' || fail "standings table"
awk 'length > 80 { exit 1 }' tstats.dat || fail "a line of tstats.dat is wider than the screen"
echo "tournament of $armies armies, $fought battles: ok"
