#!/bin/bash
# The programs started from a folder that is not the game folder: the battle
# program finds its pictures and the guide beside itself, takes army files by
# relative and absolute paths with their case kept, and wartool finds armies
# and suites the same way; every "not found" says where it looked.
#   run_from_anywhere.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"
enter_game_copy "$game"
game_copy=$work
elsewhere=$(mktemp -d)
trap 'rm -rf "$game_copy" "$elsewhere"' EXIT
cd "$elsewhere"
mkdir -p Sub/Armies
cp "$game_copy/balanced.war" Sub/Armies/Balanced.war
cp "$game_copy/fortress.war" "$elsewhere/FORTRESS.war"
run() { TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1 TALVANOR_SEED=5 timeout 120 "$@"; }

# A tournament battle by a relative path (folders in mixed case, the file's
# own name in another case) and an absolute one: the winner goes to
# results.dat of the working folder, the records into the files named.
run "$game_copy/vostrel" Sub/Armies/balanced.WAR "$elsewhere/fortress.war" 0 2 1 > /dev/null 2> errors ||
  fail "battle by paths: $(cat errors)"
[[ -s results.dat ]] || fail "no results.dat in the working folder"
winner=$(tr -d '\r' < results.dat)
[[ $winner == Sub/Armies/balanced.WAR || $winner == "$elsewhere/fortress.war" ]] || fail "results.dat: $winner"
[[ $(games Sub/Armies/Balanced.war) == 1 && $(games FORTRESS.war) == 1 ]] || fail "records not written"
[[ ! -e "$game_copy/results.dat" ]] || fail "results.dat written into the game folder"

# The menu's pictures come from the game folder; a screenshot shows the title.
TALVANOR_KEYS="<esc> 6" TALVANOR_SCREENSHOT=$elsewhere/title.png run "$game_copy/vostrel" > /dev/null 2> errors ||
  fail "menu from another folder: $(cat errors)"
[[ -s title.png ]] || fail "no screenshot of the menu"

# A path that leads nowhere: named with where the program looked, nothing created.
status=0
TALVANOR_KEYS="x" run "$game_copy/vostrel" Sub/Armies/gone.war FORTRESS.war > /dev/null 2> errors || status=$?
grep -qx "talvanor: File not found: Sub/Armies/gone.war (looked at $elsewhere/Sub/Armies/gone.war)" errors ||
  fail "missing path: $(cat errors)"
[[ ! -e Sub/Armies/gone.war ]] || fail "the missing army file was created"

# A missing picture names both places it was looked for.
mkdir nopictures && cp -a "$game_copy"/. nopictures/ && rm nopictures/grf001.grf
status=0
run nopictures/vostrel FORTRESS.war FORTRESS.war 0 2 1 > /dev/null 2> errors || status=$?
[[ $status == 1 ]] || fail "missing picture: exit status $status"
grep -qx "talvanor: File not found: grf001.grf (looked at $elsewhere/grf001.grf and $elsewhere/nopictures/grf001.grf)" errors ||
  fail "missing picture: $(cat errors)"

# wartool: a name in any case, a suite of the game folder, a folder given as a file.
"$game_copy/wartool" show fortress.WAR > layout.txt || fail "wartool show in another case"
grep -q '^author:' layout.txt || fail "wartool show: $(head -3 layout.txt)"
"$game_copy/wartool" bench FORTRESS.war suite/standard --sample 16 > bench.txt 2> errors ||
  fail "bench against the game's suite: $(cat errors)"
grep -q '^Score ' bench.txt || fail "bench: $(cat bench.txt)"
status=0
"$game_copy/wartool" show nothere.war > /dev/null 2> errors || status=$?
[[ $status == 2 ]] || fail "wartool missing file: exit status $status"
grep -qF "nothere.war: not found (looked at $elsewhere/nothere.war and $game_copy/nothere.war)" errors ||
  fail "wartool missing file: $(cat errors)"
status=0
"$game_copy/wartool" bench FORTRESS.war FORTRESS.war > /dev/null 2> errors || status=$?
[[ $status == 2 ]] && grep -qF "is a file, but a suite is a folder of army files; the game's suites are the folders $game_copy/suite/standard" errors ||
  fail "a file as the suite: $(cat errors)"
echo "run from anywhere: battles by paths, pictures and suites beside the programs, not-found messages"
