#!/bin/bash
# Tournaments meet a full disk, a read-only army file and a read-only folder.
# A battle whose result cannot be saved adds nothing to any record; the first
# such battle stops the tournament at once with the reason on standard error
# (exit status 1); once the cause is gone, the tournament resumes and ends
# with records that match the standings exactly.
#   unwritable_files.sh GAME_DIR SOURCE_DIR
# Read-only files need a user namespace (unshare -U: root's permissions do not
# apply inside it) and the full disk a small private tmpfs (unshare -rm); a
# case whose tool is missing is skipped with a notice.
set -euo pipefail
game=$(cd "${1:?game folder}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"  # fail, single
export TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1

# A game folder at $1 with three armies (6 battles) and a tournament set up;
# the programs are links to the game's own, so that the folder stays small.
set_up() {
  mkdir -p "$1"
  cd "$1"
  for f in "$game"/*; do
    case $f in
      */talvanor | */wartool | */talvanor-sdl.so | */suite) ;;  # not needed by a tournament
      *) [[ -L $f ]] && ln -s "$game/talvanor" "$(basename "$f")" || cp -r "$f" . ;;
    esac
  done
  ls | grep -i '\.war$' | tail -n +4 | xargs rm -f
  armies=$(ls | grep -i '\.war$')
  rm -f quorn.dat quorn.cfg results.dat trun.bat tstats.dat
  ./quorn > /dev/null 2>&1
  tr -d '\r' < final.dat | grep -qx ' 0 ' || fail "no tournament set up"
}

record_sum() { local sum=0 v; for a in $armies; do v=$(single "$a" "$1"); sum=$((sum + ${v%.*})); done; echo "$sum"; }
decided() { tr -d '\r' < quorn.dat | grep -cE '^BATTLE .* (SOUTH|NORTH)$' || true; }

# The records hold exactly the battles the standings hold.
check_records() {
  local d; d=$(decided)
  [[ $(record_sum 14017) == "$d" && $(record_sum 14217) == "$d" ]] ||
    fail "$1: wins $(record_sum 14017), losses $(record_sum 14217) for $d decided battles"
}

# Resumes the tournament; RUNNER_PREFIX runs it without privileges.
resume() {
  local status=0
  timeout 300 ${RUNNER_PREFIX:-} env TALVANOR_KEYS="a y ~5 x" ./drelmoot > "$work/run.out" 2> "$work/run.err" || status=$?
  echo "$status"
}

# Stops with the reason ($3), keeps the tournament unfinished and the records
# matching the standings; then, the cause gone ($2), resumes to its end.
expect_stop_then_resume() {
  local name=$1 remedy=$2 reason=${3:-The tournament has stopped} status
  status=$(resume)
  [[ $status == 1 ]] || { cat "$work/run.err"; fail "$name: drelmoot ended with status $status, not 1"; }
  grep -q "$reason" "$work/run.err" || { cat "$work/run.err"; fail "$name: no reason given"; }
  tr -d '\r' < final.dat | grep -qx ' 0 ' || fail "$name: the tournament is no longer resumable"
  check_records "$name, stopped"
  eval "$remedy"
  status=$(RUNNER_PREFIX='' resume)
  [[ $status == 0 || $status == 3 ]] || { cat "$work/run.err"; fail "$name: the resumed tournament ended with $status"; }
  tr -d '\r' < final.dat | grep -qx ' 1 ' || fail "$name: the resumed tournament did not finish"
  check_records "$name, resumed"
  echo "$name: stopped with the reason, resumed to the end, records match the standings"
}

if unshare -U true 2> /dev/null; then
  # 1. A read-only army file: its first battle stops the tournament.
  set_up "$work/readonly-army"
  chmod 444 "$(echo "$armies" | tail -1)"
  RUNNER_PREFIX="unshare -U" expect_stop_then_resume "read-only army file" 'chmod 644 *.war'

  # 2. A read-only folder: nothing can be saved.
  set_up "$work/readonly-folder"
  chmod 555 .
  RUNNER_PREFIX="unshare -U" expect_stop_then_resume "read-only folder" 'chmod 755 .' "Permission denied"
else
  echo "skipped: read-only files (no user namespaces here)"
fi

if unshare -rm true 2> /dev/null; then
  # 3. A full disk: a tournament battle cannot save its result, and records
  #    nothing; the runner stops; with room again, the tournament ends.
  mkdir "$work/full"
  cat > "$work/full.sh" << 'SCRIPT'
    set -euo pipefail
    mount -t tmpfs -o size=4m none "$work/full"
    source "$lib"
    set_up "$work/full/game"
    cd "$work/full/game"
    first=$(echo "$armies" | head -1) second=$(echo "$armies" | sed -n 2p)
    wins=$(record_sum 14017) losses=$(record_sum 14217)
    dd if=/dev/zero of=filler bs=4k status=none 2> /dev/null || true
    status=0
    ./vostrel "$first" "$second" 0 2 1 > /dev/null 2> "$work/err.txt" || status=$?
    [[ $status == 1 ]] && grep -q "Disk full" "$work/err.txt" || fail "full disk: battle ended with $status: $(cat "$work/err.txt")"
    [[ $(record_sum 14017) == "$wins" && $(record_sum 14217) == "$losses" ]] ||
      fail "full disk: a battle without a result changed the records"
    [[ $(find . -maxdepth 1 -name '.talvanor-*' | wc -l) == 0 ]] || fail "full disk: a temporary file was left"
    expect_stop_then_resume "full disk" 'rm -f filler'
SCRIPT
  # The functions above, for the script in its own mount namespace.
  { declare -f set_up record_sum decided check_records resume expect_stop_then_resume fail single
    echo "game='$game'"; echo "work='$work'"; echo 'export TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1'; } > "$work/lib.bash"
  work=$work lib=$work/lib.bash unshare -rm bash "$work/full.sh"
else
  echo "skipped: full disk (no private mounts here)"
fi
echo "unwritable files: ok"
