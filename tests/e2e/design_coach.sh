#!/bin/bash
# The designer's coach with the real programs in real windows on a virtual X
# display: an army's quick score on the standard suite, then a battle it
# loses, played by the battle program in its own window; back in the
# designer the army is saved again and must be the same file, and nothing of
# the battle is left in the player's folder or the scratch space.
#   design_coach.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=$(cd "${1:?game folder}" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"
rerun_on_virtual_display "$0" "$@"

# The X11 libraries SDL loads keep buffers to the end of the process; a
# sanitizer build must not fail this check for them.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/mine" "$work/tmp"
cp "$game/balanced.war" "$work/mine/ALPHA.WAR"
cp "$work/mine/ALPHA.WAR" "$work/before.war"
cd "$work/mine"

# Open ALPHA.WAR, score it (b), play a battle lost to the worst opponent (1),
# save it under its own name, leave the designer; the battle program that
# follows ends its credits (x) and quits from its menu (6).
status=0
TMPDIR=$work/tmp TALVANOR_AUDIO=none TALVANOR_FAST=1 TALVANOR_TRACE=$work/trace \
  TALVANOR_KEYS="<down> <enter> b 1 s <enter> <esc> <esc> x 6" timeout 600 "$game/design" 2> "$work/stderr" ||
  status=$?
[[ $status == 0 ]] || { cat "$work/stderr"; fail "design ended with status $status"; }

# The battle program played ALPHA.WAR against an opponent, and the army lost.
start=$(grep '^start ' "$work/trace" | head -1)
end=$(grep '^end ' "$work/trace" | head -1)
[[ -n $start && -n $end ]] || fail "no battle was played: $(cat "$work/trace" 2> /dev/null | head -3)"
read -r _ _ south _ north <<< "$start"
if [[ ${south^^} == ALPHA.WAR ]]; then lost='^end (north|time-north) '; else lost='^end (south|time-south) '; fi
[[ ${south^^} == ALPHA.WAR || ${north^^} == ALPHA.WAR ]] || fail "the battle was not the army's: $start"
[[ $end =~ $lost ]] || fail "the army did not lose: $start / $end"

cmp -s ALPHA.WAR "$work/before.war" || fail "the army saved after the battle is not the army it was"
[[ $(ls) == ALPHA.WAR ]] || fail "the battle left files in the player's folder: $(ls)"
[[ -z $(ls "$work/tmp") ]] || fail "the battle's scratch folder was left: $(ls "$work/tmp")"
echo "design coach: scored, a lost battle played in the battle program's window, the army as it was"
