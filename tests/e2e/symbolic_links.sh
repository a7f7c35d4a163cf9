#!/bin/bash
# Symbolic links in the game folder never lead a write out of it: an army
# file that is a link fights, but the file behind the link keeps its record
# (a one-line notice says so), a link that leads nowhere creates nothing, and
# results.dat as a link is replaced, not written through.
#   symbolic_links.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"  # enter_game_copy, fail
enter_game_copy "$game"
mkdir "$work/outside"
export TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1

armies=($(ls | grep -i '\.war$'))
cp "${armies[0]}" "$work/outside/shared.war"
seq 1 600 > "$work/outside/notes.txt"  # a text file someone links as an army
ln -s "$work/outside/shared.war" linked.war
ln -s "$work/outside/notes.txt" notes.war
ln -s "$work/outside/missing.war" gone.war
ln -s "$work/outside/made.dat" results.dat
before=$(md5sum < "$work/outside/shared.war")$(md5sum < "$work/outside/notes.txt")
games_before=$(games "${armies[1]}")

for seed in 1 2 3; do
  TALVANOR_SEED=$seed ./vostrel linked.war "${armies[1]}" 0 2 1 > /dev/null 2> err.txt || fail "linked army: status $?"
  grep -q 'LINKED.WAR is a symbolic link' err.txt || fail "no notice for the linked army: $(cat err.txt)"
  [[ $(wc -l < err.txt) == 1 ]] || fail "the notice is not one line: $(cat err.txt)"
  TALVANOR_SEED=$seed ./vostrel "${armies[1]}" notes.war 0 2 1 > /dev/null 2>&1 || fail "linked text file: status $?"
done
[[ $(md5sum < "$work/outside/shared.war")$(md5sum < "$work/outside/notes.txt") == "$before" ]] ||
  fail "a file outside the game folder was written through a link"
[[ ! -L results.dat && -f results.dat ]] || fail "results.dat is still the link"
[[ $(games "${armies[1]}") -gt $games_before ]] || fail "the other army's record did not count"

status=0
./vostrel gone.war "${armies[1]}" 0 2 1 > /dev/null 2>&1 || status=$?
[[ $status == 1 ]] || fail "a link that leads nowhere: status $status"
[[ $(ls "$work/outside") == $'notes.txt\nshared.war' ]] || fail "created outside: $(ls "$work/outside")"
echo "symbolic links: nothing written or created outside the game folder"
