#!/bin/bash
# The tournament soak at any size: a headless round robin of at least BATTLES
# battles over generated armies with bad codes, on the sanitized test build.
#   fuzz/soak.sh [BATTLES]    (default 1000)
set -euo pipefail
battles=${1:-1000}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${TALVANOR_TEST_BUILD:-$source_dir/build/test}
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTALVANOR_SANITIZE=ON > /dev/null
cmake --build "$build" -j "$(nproc)" --target reliability_tests talvanor game_pictures > /dev/null
start=$(date +%s)
TALVANOR_SOAK_BATTLES=$battles "$build/tests/reliability_tests" --gtest_filter='SoakTest.*'
echo "soak: at least $battles battles in $(( $(date +%s) - start )) s"
