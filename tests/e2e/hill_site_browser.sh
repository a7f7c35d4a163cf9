#!/bin/bash
# The hill's site in a real browser (headless Chromium): a small hill of the
# demo armies, every page opened with no console error, no link or request
# leaving the site, and the standings on the index equal to hill.json and to
# wartool rank on the hill's armies.
#   hill_site_browser.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
lib="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lib"
source "$lib/game_copy.bash"
enter_game_copy "$game"
[[ -x /usr/bin/chromium ]] || fail "chromium is not installed (make deps installs it)"
[[ -d suite/standard ]] || fail "no standard suite in the game folder"

./wartool hill new hill --size 3 --sample 128 > /dev/null || fail "hill new"
./wartool hill challenge hill suite/standard/{hunters,kamikaze,balanced,fortress}.war > challenge.txt 2>&1 \
  || fail "hill challenge: $(cat challenge.txt)"
./wartool hill challenge hill suite/standard/hunters.war > refused.txt 2>&1 && fail "a member challenged again was not refused"
./wartool rank hill/armies --sample 128 --json rank.json > /dev/null || fail "rank"
python3 "$lib/hill_site_check.py" hill rank.json || exit 1
