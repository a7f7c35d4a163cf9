#!/bin/bash
# The guide's GNU parallel recipes as a club runs them: a ranking in eight
# shards on local cores and through --sshlogin, merged with spot checks, gives
# the very standings and files of one run; so do a bench and a hill challenge. Real ssh hosts are tried on this
# machine only when ssh reaches it without a password; otherwise that part is
# skipped with a notice.
#   parallel.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"
enter_game_copy "$game"
command -v parallel > /dev/null || fail "GNU parallel is not installed"
[[ -x wartool ]] || fail "no wartool in the game folder"
mkdir armies parts
ls suite/standard/*.war | head -4 | xargs -I{} cp {} armies/
./wartool rank armies --sample 16 --json whole.json --csv whole.csv > whole.txt || fail "one-machine rank"

merged_equals_whole() {  # merged_equals_whole HOW
  ./wartool merge parts/part*.json --verify --json merged.json --csv merged.csv > merged.txt 2> merge.err \
    || fail "$1: merge: $(cat merge.err)"
  cmp -s whole.json merged.json || fail "$1: merged standings differ from one run"
  cmp -s whole.csv merged.csv || fail "$1: merged matrix differs from one run"
  diff -q whole.txt merged.txt > /dev/null || fail "$1: merged standings printed differ"
  rm -f parts/* merged.*
}

# Local cores.
parallel --will-cite -j 2 ./wartool rank armies --sample 16 --shard {}/8 --part parts/part{}.json \
  ::: 1 2 3 4 5 6 7 8 > shards.txt || fail "parallel shards"
[[ $(grep -c "^Shard " shards.txt) -eq 8 ]] || fail "eight shards expected: $(cat shards.txt)"
merged_equals_whole "local cores"

# A bench: the text and JSON of one run.
army=$(ls armies/*.war | head -1)
./wartool bench "$army" suite/hard --sample 16 --json bench_whole.json > bench_whole.txt || fail "one-machine bench"
parallel --will-cite -j 2 ./wartool bench "$army" suite/hard --sample 16 --shard {}/8 --part parts/bench{}.json \
  ::: 1 2 3 4 5 6 7 8 > /dev/null || fail "parallel bench shards"
./wartool merge parts/bench*.json --verify --json bench_merged.json > bench_merged.txt 2> merge.err \
  || fail "bench merge: $(cat merge.err)"
cmp -s bench_whole.json bench_merged.json || fail "merged bench JSON differs from one run"
diff -q bench_whole.txt bench_merged.txt > /dev/null || fail "merged bench text differs from one run"
rm -f parts/*

# A hill challenge: the hill of one machine and the hill of the merged shards
# hold the same standings.
./wartool hill new one --size 3 --sample 16 > /dev/null || fail "hill new"
./wartool hill challenge one $(ls armies/*.war | head -3) > /dev/null || fail "the first challenges"
cp -a one sharded
challenger=$(ls armies/*.war | tail -1)
./wartool hill challenge one "$challenger" > one.txt || fail "one-machine challenge"
parallel --will-cite -j 2 ./wartool hill challenge sharded "$challenger" --shard {}/8 --part parts/hill{}.json \
  ::: 1 2 3 4 5 6 7 8 > /dev/null || fail "parallel challenge shards"
./wartool merge parts/hill*.json --verify > sharded.txt 2> merge.err || fail "challenge merge: $(cat merge.err)"
diff -q one.txt sharded.txt > /dev/null || fail "the merged challenge said $(cat sharded.txt), one run $(cat one.txt)"
[[ "$(./wartool hill show one)" == "$(./wartool hill show sharded)" ]] || fail "merged hill standings differ from one run"
rm -f parts/*

# --sshlogin ":" is this machine without ssh: the host list's own code path.
parallel --will-cite --sshlogin 2/: --workdir . ./wartool rank armies --sample 16 --shard {}/8 \
  --part parts/part{}.json ::: 1 2 3 4 5 6 7 8 > /dev/null || fail "parallel --sshlogin :"
merged_equals_whole "--sshlogin :"

if ssh -o BatchMode=yes -o ConnectTimeout=3 localhost true 2> /dev/null; then
  parallel --will-cite --sshlogin localhost --workdir "$PWD" ./wartool rank armies --sample 16 --shard {}/8 \
    --part parts/part{}.json ::: 1 2 3 4 5 6 7 8 > /dev/null || fail "parallel --sshlogin localhost"
  merged_equals_whole "--sshlogin localhost"
else
  echo "skipped: --sshlogin over ssh (ssh does not reach this machine without a password)"
fi
echo "parallel: 8 shards merged equal one run (rank, bench and hill challenge)"
