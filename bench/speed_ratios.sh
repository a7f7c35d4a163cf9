#!/bin/bash
# Times the real programs against the floor (bench/floor.c: start, read the 42
# sprite pictures and both army files, make the three durable writes), side by
# side in one run, in copies of the game folder on the same disk:
#   - a tournament battle as a process: vostrel S.WAR N.WAR 0 2 1, headless,
#     on the virtual clock, for every ordered pair of the demo armies, each
#     from a seed of its own; against the start floor, and against the start floor
#     and the rules' own work for the same battles (bench/rules_floor.cpp:
#     the same battle with no observer) added together;
#   - a whole tournament of the demo armies through drelmoot and quorn
#     (Enter for every question), per battle fought.
# Each figure is the best of ROUNDS; the ratios are against the floor's best.
# With strace installed, one tournament battle's system calls follow.
#   bench/speed_ratios.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
rounds=${2:-3}
game=$build/game
floor=$build/bench/talvanor_floor
rules_floor=$build/bench/talvanor_rules_floor
# Battle i of the pairs starts from seed i x 1193 + 17: whole seconds spread
# over the day, the same seeds for the processes and the rules' own work.
seed_of() { echo $(( ($1 * 1193 + 17) % 86400 )); }
[[ -x $game/vostrel && -x $floor && -x $rules_floor ]] || {
  echo "build the release first (make build): no $game/vostrel, $floor or $rules_floor" >&2
  exit 1
}

work=$(mktemp -d -p "$build" speed.XXXXXX)
trap 'rm -rf "$work"' EXIT
export TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1
unset TALVANOR_TRACE TALVANOR_KEYS TALVANOR_SCREENSHOT TALVANOR_SEED

copy_game() { rm -rf "$work/$1" && cp -a "$game" "$work/$1" && cd "$work/$1"; }
# Runs a command and prints "WALL CPU" in milliseconds per item (ITEMS
# first): the wall-clock time includes the waits for the disk, the processor
# time (user + system, children included) does not.
timed() {
  local items=$1 times
  shift
  times=$( { TIMEFORMAT="%R %U %S"; time "$@" > /dev/null 2>> "$work/errors.log"; } 2>&1 )
  awk -v n="$items" -v t="$times" 'BEGIN { split(t, f, " "); printf "%.3f %.3f\n", 1000 * f[1] / n, 1000 * (f[2] + f[3]) / n }'
}
lesser() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b + 0 < a + 0) ? b : a }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }

copy_game pairs
shopt -s nullglob nocaseglob
armies=( *.war )
shopt -u nullglob nocaseglob
(( ${#armies[@]} >= 2 )) || { echo "no demo armies in $game" >&2; exit 1; }
pairs=()
for south in "${armies[@]}"; do
  for north in "${armies[@]}"; do
    [[ $south != "$north" ]] && pairs+=("$south $north")
  done
done
seeds=()
for i in "${!pairs[@]}"; do seeds+=("$(seed_of "$i")"); done

# Every ordered pair once as PROGRAM SOUTH NORTH ARGS...
run_pairs() {
  local program=$1 i
  shift
  for i in "${!pairs[@]}"; do
    # shellcheck disable=SC2086  # the pair is two words
    TALVANOR_SEED=${seeds[i]} "$program" ${pairs[i]} "$@"
  done
}

# The rules' own work, in ms of processor time per battle, over the same battles.
rules_work() {
  local i total=0 ms clicks
  for i in "${!pairs[@]}"; do
    # shellcheck disable=SC2086  # the pair is two words
    read -r ms clicks < <("$rules_floor" ${pairs[i]} "${seeds[i]}")
    total=$(awk -v a="$total" -v b="$ms" 'BEGIN { print a + b }')
  done
  awk -v t="$total" -v n="${#pairs[@]}" 'BEGIN { printf "%.3f\n", t / n }'
}

# One whole tournament; the run ends with status 3 at the last wait for a
# key (no keys left).
run_tournament() {
  local status=0
  TALVANOR_KEYS='a <enter>' ./drelmoot > run.log 2>&1 || status=$?
  [[ $status == 0 || $status == 3 ]] || { echo "drelmoot failed ($status)" >&2; cat run.log >&2; exit 1; }
}

# A fresh copy of the game folder with no tournament under way.
prepare_tournament() {
  copy_game tournament
  rm -f quorn.cfg quorn.dat tstats.dat
  printf ' 1 \r\n' > final.dat
}

battles_fought() {
  [[ $(tr -d '\r' < final.dat) == " 1 " ]] || { echo "the tournament did not complete" >&2; exit 1; }
  tr -d '\r' < quorn.dat | grep -Ec '^BATTLE .* (SOUTH|NORTH|DRAW)$' || true
}

declare -A best
keep() { best[$1]=$(lesser "${best[$1]:-}" "$2"); }
battles=$(( ${#armies[@]} * (${#armies[@]} - 1) ))
for round in $(seq "$rounds"); do
  copy_game floor
  read -r fw fc < <(timed "${#pairs[@]}" run_pairs "$floor")
  copy_game battle
  read -r bw bc < <(timed "${#pairs[@]}" run_pairs ./vostrel 0 2 1)
  rc=$(rules_work)
  prepare_tournament
  read -r tw tc < <(timed "$battles" run_tournament)
  fought=$(battles_fought)
  (( fought == battles )) || { echo "the tournament fought $fought battles, not $battles" >&2; exit 1; }
  printf 'round %d (ms wall / processor): floor %s / %s, rules %s, battle process %s / %s, tournament %s / %s per battle\n' \
    "$round" "$fw" "$fc" "$rc" "$bw" "$bc" "$tw" "$tc"
  keep fw "$fw"; keep fc "$fc"; keep rc "$rc"; keep bw "$bw"; keep bc "$bc"; keep tw "$tw"; keep tc "$tc"
done

echo
echo "best of $rounds rounds, ${#pairs[@]} pairs of ${#armies[@]} armies (ms wall / ms processor, ratio to the floor):"
printf '  %-58s %8s / %8s\n' "floor (start, 42 pictures, 2 army files, 3 durable writes)" "${best[fw]}" "${best[fc]}"
printf '  %-58s %8s / %8s\n' "rules' own work for the same battles (no observer)" "" "${best[rc]}"
printf '  %-58s %8s / %8s   %sx / %sx\n' "tournament battle as a process (vostrel S N 0 2 1)" \
  "${best[bw]}" "${best[bc]}" "$(ratio "${best[bw]}" "${best[fw]}")" "$(ratio "${best[bc]}" "${best[fc]}")"
both=$(awk -v a="${best[fc]}" -v b="${best[rc]}" 'BEGIN { print a + b }')
printf '  %-58s %8s / %8s   %sx (goal: at most 2x)\n' "  processor time against start floor + rules' own work" \
  "" "$both" "$(ratio "${best[bc]}" "$both")"
printf '  %-58s %8s / %8s   %sx / %sx\n' "whole tournament, drelmoot and quorn, per battle ($battles)" \
  "${best[tw]}" "${best[tc]}" "$(ratio "${best[tw]}" "${best[fw]}")" "$(ratio "${best[tc]}" "${best[fc]}")"

if command -v strace > /dev/null; then
  copy_game strace
  echo
  echo "system calls of one tournament battle (vostrel ${armies[0]} ${armies[1]} 0 2 1):"
  strace -f -c -S calls -o "$work/strace.txt" ./vostrel "${armies[0]}" "${armies[1]}" 0 2 1 > /dev/null
  cat "$work/strace.txt"
fi
