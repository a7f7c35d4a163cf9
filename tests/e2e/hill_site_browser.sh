#!/bin/bash
# The hill's site in a real browser (headless Chromium): a small hill of the
# demo armies, every page opened with no console error, no link or request
# leaving the site (a replay page's pictures are inside it), a replay page
# linked for each ending of each pairing, and the standings on the index equal to hill.json and to
# wartool rank on the hill's armies; hill.json valid by its schema.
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
# Every pairing links a replay page for each of its endings.
replays=$(grep -ho 'href="replay-[^"]*"' hill/site/pair-*.html | sort -u | wc -l)
[[ $replays -gt 0 && $replays -eq $(ls hill/site/replay-*.html | wc -l) ]] \
  || fail "the pairing pages link $replays replay pages, the site holds $(ls hill/site/replay-*.html | wc -l)"
# Each replay page ends as the ending in its name.
probes=()
for page in hill/site/replay-*.html; do probes+=("$page:999"); done
python3 "$lib/page_probe.py" "${probes[@]}" | while read -r page _ _ _ ending; do
  case $page in
    *-time-north-rules*) want="Time is up: north wins on points" ;;
    *-time-south-rules*) want="Time is up: south wins on points" ;; *-draw-rules*) want="Time is up: a draw" ;;
    *-north-rules*) want="North wins" ;; *-south-rules*) want="South wins" ;;
  esac
  [[ $ending == "$want" ]] || fail "$page ends with \"$ending\", its name says \"$want\""
done
python3 "$lib/hill_site_check.py" hill rank.json || exit 1
# hill.json as its documented schema describes it (refusals included).
python3 - "$2/docs/hill.schema.json" hill/hill.json <<'PY' || fail "hill.json does not match docs/hill.schema.json"
import json, sys
import jsonschema
jsonschema.Draft202012Validator(json.load(open(sys.argv[1]))).validate(json.load(open(sys.argv[2])))
PY
