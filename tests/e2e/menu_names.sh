#!/bin/bash
# Army files with lower-case and long names: the chooser lists them in
# capitals, a long name as its short alias, and the battle opens and updates
# the real files without creating files under the listed names.
#   menu_names.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"
enter_game_copy "$game"
run() { TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1 TALVANOR_SEED=3 "$@"; }

# Only two armies: a lower-case name and a long name with blanks.
mkdir keep && mv ./*.war keep/
cp keep/bastion.war "my long army.war"
cp keep/gunline.war lower.war
printf ' 0 \r\n' > snd.dat
before=$(( $(games "my long army.war") + $(games lower.war) ))
TALVANOR_KEYS="x 1 x s <down> n <enter> ~600 k ~5 6" TALVANOR_TRACE=$work/trace run ./vostrel \
  || fail "exit status"
[[ "$(cat warlist.dat)" == $'LOWER.WAR\r\nMYLONG~1.WAR\r' ]] || fail "warlist.dat: $(od -c warlist.dat)"
head -1 trace | grep -q '^start south LOWER.WAR north MYLONG~1.WAR' || fail "chosen: $(head -1 trace)"
after=$(( $(games "my long army.war") + $(games lower.war) ))
if tail -1 trace | grep -q '^end draw'; then expected=$before; else expected=$((before + 2)); fi
[[ $after == "$expected" ]] || fail "records of the real files: $before before, $after after"
[[ $(ls | grep -ci '\.war$') == 2 ]] || fail "army files created: $(ls | grep -i '\.war$')"
echo "menu names: lower-case and long army file names chosen and fought"
