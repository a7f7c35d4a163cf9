#!/bin/bash
# The menu path of the real vostrel binary: the sound keys rewrite snd.dat,
# and a battle chosen in the army file chooser runs to its report, adds to
# both records and comes back to the same menu.
#   menu_battle.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"
enter_game_copy "$game"
# Every script starts with x: it ends the credits early and the menu discards it.
run() { TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1 TALVANOR_SEED=3 "$@"; }

printf ' 1 \r\n' > snd.dat
TALVANOR_KEYS="x 9 6" run ./vostrel || fail "key 9 exit status"
[[ "$(od -An -c snd.dat | tr -s ' ')" == " 0 \r \n" ]] || fail "key 9 wrote $(od -c snd.dat)"
printf ' 2 \r\n' > snd.dat
TALVANOR_KEYS="x 0 6" run ./vostrel || fail "key 0 exit status"
[[ "$(od -An -c snd.dat | tr -s ' ')" == " 1 \r \n" ]] || fail "key 0 wrote $(od -c snd.dat)"

# The menu as it stands after a fresh start, for comparison.
printf ' 0 \r\n' > snd.dat
status=0
TALVANOR_KEYS="x" TALVANOR_SCREENSHOT=$work/menu.png run ./vostrel 2> /dev/null || status=$?
[[ $status == 3 ]] || fail "the menu does not wait for a key (status $status)"

# Entry 2 is the south army, entry 4 the north army; the report waits for k,
# the menu that follows ends with 6.
before=$(( $(games bastion.war) + $(games gunline.war) ))
TALVANOR_KEYS="x 1 x <down> s <down> <down> n <enter> ~600 k ~5 6" TALVANOR_TRACE=$work/trace \
  TALVANOR_SCREENSHOT=$work/after.png run ./vostrel || fail "menu battle exit status"
head -1 trace | grep -q '^start south BASTION.WAR north GUNLINE.WAR' || fail "chosen armies: $(head -1 trace)"
grep -q "^BASTION.WAR" warlist.dat || fail "warlist.dat: $(cat warlist.dat)"
[[ $(grep -c -i '\.war' warlist.dat) == $(ls | grep -ci '\.war$') ]] || fail "not every army file listed"
after=$(( $(games bastion.war) + $(games gunline.war) ))
if tail -1 trace | grep -q '^end draw'; then expected=$before; else expected=$((before + 2)); fi
[[ $after == "$expected" ]] || fail "records: $before games before, $after after ($(tail -1 trace))"
cmp -s menu.png after.png || fail "the battle did not come back to the same menu"
echo "menu battle: sound keys, chooser, battle, records, back to the menu"
