#!/bin/bash
# Records a profile of real battles for the rules and configures BUILD_DIR to
# build them with it: the rules are built to count their branches, wartool
# plays samples of the demo pairings and of two dense armies on one thread,
# and the counts land in BUILD_DIR/rules_profile. The next build of BUILD_DIR
# (cmake --build) is the game built with the profile.
#   tools/profile_rules.sh BUILD_DIR [JOBS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?the build folder, configured already}
jobs=${2:-$(nproc)}
[[ -f $build/CMakeCache.txt ]] || { echo "$build: not a configured build folder" >&2; exit 1; }
rm -rf "$build/rules_profile"
cmake -S "$here" -B "$build" -DTALVANOR_RULES_PROFILE=GENERATE > /dev/null
echo "Building wartool to record a profile of battles for the rules"
cmake --build "$build" --target wartool -j "$jobs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wartool=$build/game/wartool
for layout in "$here"/data/armies/*.txt "$here"/bench/armies/*.txt; do
  "$wartool" make "$layout" "$work/$(basename "$layout" .txt).war" > /dev/null
done
armies=("$work"/*.war)
echo "Playing samples of ${#armies[@]} armies' pairings for the profile"
for south in "${armies[@]}"; do
  for north in "${armies[@]}"; do
    "$wartool" odds "$south" "$north" --sample 64 -j 1 > /dev/null
  done
done
cmake -S "$here" -B "$build" -DTALVANOR_RULES_PROFILE=USE > /dev/null
echo "Profile recorded in $build/rules_profile; the rules of the next build use it"
