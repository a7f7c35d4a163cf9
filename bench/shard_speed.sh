#!/bin/bash
# What spreading a job over many machines costs, side by side in one run:
#   - processor time (user + system) of a ranking in one run against the same
#     ranking in SHARDS shards, each a process of its own, and their merge:
#     the ratio of the two, and the battles per core-hour of the one run;
#   - merging 10,000 small parts (a ranking of 101 armies, one or two
#     pairings in each part, made here with checksums that fit) against the
#     floor of reading the same files: seconds, the cost per part and the ratio.
#   bench/shard_speed.sh [BUILD_DIR] [SAMPLE] [SHARDS]
# The ranking is the standard suite (nine armies, 72 ordered pairings) over
# SAMPLE start states (default 4096), every process on one core (-j 1) as a
# job array hands out cores.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/timed.bash"
build=$(cd "${1:-build/release}" && pwd)
sample=${2:-4096}
shards=${3:-8}
parts=10000
game=$build/game
[[ -x $game/wartool ]] || { echo "build the release first (make bench-build): no $game/wartool" >&2; exit 1; }
cd "$game"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

# One run against the shards and their merge.
read -r one_wall one_cpu < <(timed "$work/one.txt" ./wartool rank suite/standard --sample "$sample" -j 1 \
  --json "$work/one.json")
mkdir "$work/parts"
shard_cpu=0
for ((i = 1; i <= shards; ++i)); do
  read -r _ cpu < <(timed /dev/null ./wartool rank suite/standard --sample "$sample" -j 1 --shard "$i/$shards" \
    --part "$work/parts/part$i.json")
  shard_cpu=$(awk -v a="$shard_cpu" -v b="$cpu" 'BEGIN { print a + b }')
done
read -r _ merge_cpu < <(timed /dev/null ./wartool merge "$work"/parts/part*.json --json "$work/merged.json")
cmp -s "$work/one.json" "$work/merged.json" || { echo "the merged ranking differs from one run" >&2; exit 1; }
read -r battles clicks < <(python3 -c 'import json,sys; j=json.load(open(sys.argv[1])); print(j["battles"], j["clicks"])' \
  "$work/one.json")
awk -v one="$one_cpu" -v wall="$one_wall" -v shards="$shard_cpu" -v merge="$merge_cpu" -v n="$shards" \
  -v battles="$battles" -v clicks="$clicks" -v sample="$sample" 'BEGIN {
  printf "wartool rank suite/standard --sample %d -j 1 (72 pairings, %d battles, %.1f clicks per battle)\n", sample, battles, clicks / battles
  printf "  one run: %.2f s CPU (%.2f s wall): %.1f million battles per core-hour\n", one, wall, battles / one * 3600 / 1e6
  printf "  %d shards: %.2f s CPU, merge %.3f s CPU: total %.2f s = %.3f x one run (goal within 1.05)\n", n, shards, merge, shards + merge, (shards + merge) / one
}'

# 10,000 parts of a ranking of 101 armies (10,100 pairings).
mkdir "$work/many"
python3 - "$work/many" "$parts" "$work/parts/part1.json" << 'EOF'
import json, sys
folder, count = sys.argv[1], int(sys.argv[2])
rules = json.load(open(sys.argv[3]))["rules"]  # the rules of this wartool
armies = 101
states = 16

def fnv1a(data):
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h

every = [(s, n) for s in range(armies) for n in range(armies) if s != n]
army_list = [{"name": "a%03d.war" % a, "author": "Bench", "cells": "%016x" % fnv1a(b"army %d" % a)}
             for a in range(armies)]
for i in range(1, count + 1):
    first, last = (i - 1) * len(every) // count, i * len(every) // count
    pairings = []
    for s, n in every[first:last]:
        won = (s * 7 + n * 3) % (states + 1)  # south wins, the rest north wins
        endings = [[won, won * 100, 0 if won else -1], [0, 0, -1], [0, 0, -1],
                   [states - won, (states - won) * 100, 1 if won < states else -1], [0, 0, -1]]
        pairings.append({"south": s, "north": n, "states": states, "weight": states * 100,
                         "clicks": states * 20, "longest": 30, "endings": endings})
    part = {"format": "wartool rank part", "version": 2, "rules": rules, "inputs": ["armies"],
            "shard": "%d/%d" % (i, count), "states": states, "armies": army_list, "pairings": pairings}
    part["checksum"] = "%016x" % fnv1a(json.dumps(part, separators=(",", ":")).encode())
    with open("%s/part%05d.json" % (folder, i), "w") as f:
        f.write(json.dumps(part, indent=1) + "\n")
EOF
read -r floor_wall floor_cpu < <(timed /dev/null cat "$work"/many/part*.json)
read -r merge_wall merge_cpu < <(timed /dev/null ./wartool merge "$work"/many/part*.json --json "$work/many.json")
bytes=$(du -sb "$work/many" | cut -f1)
awk -v wall="$merge_wall" -v cpu="$merge_cpu" -v fwall="$floor_wall" -v fcpu="$floor_cpu" -v n="$parts" -v mb="$bytes" 'BEGIN {
  printf "wartool merge of %d parts (101 armies, 10,100 pairings, %.0f MB): %.2f s wall, %.2f s CPU, %.0f us CPU per part\n", n, mb / 1e6, wall, cpu, 1e6 * cpu / n
  printf "  floor (reading the same files, cat): %.3f s wall, %.3f s CPU; merge = %.1f x the floor in CPU\n", fwall, fcpu, cpu / fcpu
}'
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
