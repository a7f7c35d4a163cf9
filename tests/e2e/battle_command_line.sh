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

TALVANOR_KEYS="x" run ./vostrel "?" > "$work/usage" || fail "help exit status"
[[ ! -e "?" ]] || fail "the help created a file"
grep -q '^  Vostrel <south.war> <north.war> (speed) (mode) (quorn)$' "$work/usage" || fail "usage: $(cat "$work/usage")"

# Nobody can press the key the help waits for: the program says so at once.
status=0
run ./vostrel --help > /dev/null 2> "$work/errors" || status=$?
[[ $status == 3 ]] || fail "no key script: exit status $status"
grep -q 'no display and no key script' "$work/errors" || fail "no key script: $(cat "$work/errors")"

army=$(ls | grep -i '\.war$' | head -1)
TALVANOR_KEYS="x" run ./vostrel "$army" nothere.war > /dev/null 2> "$work/errors" || fail "missing file exit status"
ls | grep -qix nothere.war && fail "the missing army file was left behind"
grep -qx "talvanor: File not found: NOTHERE.WAR (looked at $work/nothere.war)" "$work/errors" || fail "missing file: $(cat "$work/errors")"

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
echo "battle command line: help and usage, missing and empty files named, no key script, quit"
