#!/bin/bash
# How long the hill's pages take to rebuild for a hill of many armies, against
# floors measured in the same run:
#   - a hill of ARMIES generated armies (default 100; one start state per
#     pairing, so that it is made in minutes; the pages are the same work);
#   - the floor: copying the finished site folder (cp -r), the bare cost of
#     writing that many files, and `wartool hill show` (the program's start);
#   - `wartool hill site` with the site deleted (every page and picture new)
#     and with the site in place (pages that did not change are left alone),
#     each as seconds and as a ratio to the copy.
#   bench/hill_site_speed.sh [BUILD_DIR] [ARMIES]
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
armies=${2:-100}
wartool=$build/game/wartool
[[ -x $wartool ]] || { echo "build the release first (make build): no $wartool" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Seconds of wall time of a command.
seconds() {
  local start=$(date +%s%N)
  "$@" > /dev/null
  awk -v ns=$(( $(date +%s%N) - start )) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

# Distinct armies: the key piece on the front row, a fixed seed's scatter of pieces.
python3 - "$armies" <<'PY'
import random, sys
random.seed(1)
kinds = "12345678abcdefghi"
for n in range(int(sys.argv[1])):
    rows = [["."] * 40 for _ in range(20)]
    rows[19][random.randrange(40)] = "9"
    for _ in range(30):
        r, c = random.randrange(12, 20), random.randrange(40)
        if rows[r][c] == ".":
            rows[r][c] = random.choice(kinds)
    with open(f"a{n:03d}.txt", "w") as f:
        f.write(f"author: Bench {n}\n" + "".join("".join(row) + "\n" for row in rows))
PY
for f in a*.txt; do "$wartool" make "$f" "${f%.txt}.war" > /dev/null; done

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
"$wartool" hill new hill --size "$armies" --sample 1 > /dev/null
made=$(seconds "$wartool" hill challenge hill a*.war)
members=$(python3 -c 'import json; print(len(json.load(open("hill/hill.json"))["members"]))')
files=$(find hill/site -type f | wc -l)
copy=$(seconds cp -r hill/site site-copy)
show=$(seconds "$wartool" hill show hill)
rm -rf hill/site
fresh=$(seconds "$wartool" hill site hill)
again=$(seconds "$wartool" hill site hill)
echo "hill of $members armies made by $armies challenges in ${made} s; its site: $files files"
printf "%-44s %8s s\n" "floor: cp -r of the site" "$copy" "floor: wartool hill show" "$show"
printf "%-44s %8s s  %6.1f x the copy\n" "wartool hill site, every page new" "$fresh" "$(awk -v a="$fresh" -v b="$copy" 'BEGIN { print a / b }')"
printf "%-44s %8s s  %6.1f x the copy\n" "wartool hill site, pages in place" "$again" "$(awk -v a="$again" -v b="$copy" 'BEGIN { print a / b }')"
