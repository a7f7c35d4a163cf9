#!/bin/bash
# Builds the libFuzzer targets and runs each for a bounded time, at most two at
# a time, printing every target's total executions and result.
#   fuzz/run_fuzzers.sh [SECONDS_PER_TARGET] [TARGET...]    (default 60 s, all targets)
# Findings (crash-*, leak-*, timeout-*) are kept in build/fuzz/findings/<target>/;
# the corpus grows in build/fuzz/corpus/<target>/, seeded from fuzz/corpus/;
# build/fuzz/totals.txt keeps every run's executions, so totals add up over runs:
#   awk '{n[$2] += $3} END {for (t in n) print t, n[t]}' build/fuzz/totals.txt
set -uo pipefail
seconds=${1:-60}
shift || true
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${TALVANOR_FUZZ_BUILD:-$source_dir/build/fuzz}
parallel=${TALVANOR_FUZZ_PARALLEL:-2}

if [[ ! -f $build/CMakeCache.txt ]]; then
  echo "Configuring the fuzz build (clang 14, libFuzzer) in $build"
  CC=clang-14 CXX=clang++-14 cmake -S "$source_dir" -B "$build" -DTALVANOR_FUZZ=ON -DTALVANOR_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null || exit 1
fi
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for dir in "$source_dir"/fuzz/corpus/*/; do targets+=("$(basename "$dir")_fuzzer"); done
fi
echo "Building ${#targets[@]} fuzz targets with sanitizers (a few minutes the first time; log: $build/fuzz-build.log)"
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" > "$build/fuzz-build.log" 2>&1 ||
  { tail -30 "$build/fuzz-build.log"; exit 1; }
echo "Running each fuzz target for $seconds s, $parallel at a time"

# Inputs longer than the files they stand for only slow the search down.
declare -A max_len=([command_line]=512 [turtle]=256 [text_files]=4096 [command_interpreter]=4096
                    [quorn_files]=8192 [replay_file]=8192 [image_file]=40000 [army_file]=16384 [load_armies]=32768 [compact_battle]=1603)

run_one() {
  local target=$1 name=${1%_fuzzer}
  local corpus=$build/corpus/$name findings=$build/findings/$name log=$build/logs/$target.log
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  "$build/fuzz/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" \
    ${max_len[$name]:+-max_len=${max_len[$name]}} "$corpus" "$source_dir/fuzz/corpus/$name" > "$log" 2>&1
  local status=$?
  local runs
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' | tail -1)
  if [[ $status -eq 0 ]]; then result=clean; else result="FINDING (exit $status, see $log)"; fi
  printf '%-30s %12s executions  %s\n' "$target" "${runs:-?}" "$result"
  echo "$(date -u +%FT%TZ) $target ${runs:-0} $status" >> "$build/totals.txt"
  return $status
}

failed=0
running=0
for target in "${targets[@]}"; do
  run_one "$target" &
  running=$((running + 1))
  if [[ $running -ge $parallel ]]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [[ $running -gt 0 ]]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
