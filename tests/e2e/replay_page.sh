#!/bin/bash
# Replay pages in a real browser: for several armies and seeds, the page at
# #click=N shows the field hash the battle program's trace gives for click N,
# and the ending at the last click only; wartool watch plays the same battle
# in the battle program and leaves the player's army files as they were.
# The page's controls do what their names say.
#   replay_page.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
source=${2:?source folder}
lib=$(cd "$(dirname "${BASH_SOURCE[0]}")/lib" && pwd)
source "$lib/game_copy.bash"
enter_game_copy "$game"
[[ -x /usr/bin/chromium ]] || fail "chromium is not installed"

ending_text() {
  case $1 in
    north) echo "North wins" ;; south) echo "South wins" ;;
    time-north) echo "Time is up: north wins on points" ;; time-south) echo "Time is up: south wins on points" ;;
    draw) echo "Time is up: a draw" ;;
  esac
}

# An army with codes no piece has, a negative zero among them, kept exactly.
./wartool show kamikaze.war | awk '/^[.0-9a-i?]+$/ && length($0) == 40 {
    r++; if (r == 19) $0 = "..?" substr($0, 4); if (r == 20) $0 = "??" substr($0, 3) } { print }' > odd.txt
printf 'cell 20 1 2.5\ncell 20 2 -0\ncell 19 3 60.5\n' >> odd.txt
./wartool make odd.txt odd.war || fail "wartool make odd.war"

probes=()
: > expected
for case in "balanced.war fortress.war 31337" "hunters.war kamikaze.war 12.34" "gunline.war phalanx.war 500" \
            "phalanx.war fortress.war 0.00" "odd.war balanced.war 77"; do
  set -- $case
  page=${1%.war}-${2%.war}.html
  rm -f trace
  TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1 TALVANOR_SEED=$3 TALVANOR_TRACE=$work/trace \
    timeout 60 ./vostrel "$1" "$2" 0 2 1 > /dev/null || fail "vostrel $case: status $?"
  ./wartool replay "$1" "$2" --seed "$3" --html "$page" > /dev/null || fail "wartool replay $case"
  # Click N of the page is the trace's click N; the last one is the click the
  # battle ended in: click 150 for the time limit, the one after the last
  # counted click for a victory inside a click. Probed from the last click back.
  awk -v page="$page" -v ending="$(ending_text "$(awk '/^end /{print $2}' trace)")" '
    /^click / { hash[$2] = $NF }
    /^end / { time = $2 ~ /^(time-|draw)/; last = time ? $4 : $4 + 1; hash[last] = $NF }
    END { for (i = last; i >= 1; --i) print page, i, i, hash[i], (i == last ? ending : "-") }' trace >> expected
  while read -r p n _; do probes+=("$p:$n"); done < <(awk -v page="$page" '$1 == page' expected)
done
# Opened at a click from the address, then moved backwards through the battle.
python3 "$lib/page_probe.py" "${probes[@]}" > shown || fail "the browser probe failed"
diff expected shown > /dev/null || { diff expected shown | head -20; fail "the pages differ from the traces"; }
# The controls: next event, a click forward and back, the slider, playing, the end.
python3 "$lib/page_probe.py" --controls phalanx-fortress.html || fail "the page's controls"

# Watching a replay: the battle program plays it on copies of the armies,
# also an army against itself.
before=$(md5sum balanced.war fortress.war)
for case in "balanced.war fortress.war 31337" "balanced.war balanced.war 5"; do
  set -- $case
  ./wartool replay "$1" "$2" --seed "$3" --out b.replay > /dev/null
  TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1 TALVANOR_KEYS="~5 <enter> ~5 <enter>" \
    timeout 60 ./wartool watch b.replay --speed 0 > watched || fail "wartool watch $case: status $?"
  grep -q "The battle ended as recorded" watched || fail "watch $case: $(cat watched)"
done
TALVANOR_VIDEO=none TALVANOR_AUDIO=none TALVANOR_FAST=1 TALVANOR_KEYS="~0.5 <close>" \
  timeout 60 ./wartool watch b.replay > watched || fail "wartool watch, window closed: status $?"
grep -q "The battle program was closed at click" watched || fail "watch, window closed: $(cat watched)"
[[ $(md5sum balanced.war fortress.war) == "$before" ]] || fail "watching changed the player's army files"
echo ok
