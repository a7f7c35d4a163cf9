#!/bin/bash
# The command-line cases of the real vostrel binary: the help after one word
# or a missing army file (which is removed again), q or Esc leaving the
# battles that restart without the tournament flag.
#   battle_command_line.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"
enter_game_copy "$game"
run() { TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1 TALVANOR_SEED=5 timeout 120 "$@"; }

TALVANOR_KEYS="x" run ./vostrel "?" > /dev/null || fail "help exit status"
[[ ! -e "?" ]] || fail "the help created a file"

army=$(ls | grep -i '\.war$' | head -1)
TALVANOR_KEYS="x" run ./vostrel "$army" nothere.war > /dev/null || fail "missing file exit status"
ls | grep -qix nothere.war && fail "the missing army file was left behind"

: > empty.war
TALVANOR_KEYS="x" run ./vostrel empty.war "$army" > /dev/null || fail "empty file exit status"
[[ ! -e empty.war ]] || fail "the empty army file was left behind"

# Without the tournament flag the same battle starts again after every ending,
# until the player leaves: q is taken only by the battle loop and Esc only by
# the poll before a step, so both are offered again and again.
keys=""
for i in $(seq 200); do keys+="q <esc> ~0.2 "; done
TALVANOR_KEYS="$keys" TALVANOR_TRACE=$work/trace run ./vostrel "$army" "$army" 0 2 > /dev/null || fail "leaving exit status"
tail -1 trace | grep -Eq '^end (quit|esc) ' || fail "end line: $(tail -1 trace)"
echo "battle command line: help, missing and empty files, quit"
