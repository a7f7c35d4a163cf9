#!/bin/bash
# The guide's GNU parallel recipe as a club runs it: a ranking in eight
# shards on local cores and through --sshlogin, merged with spot checks, gives
# the very standings and files of one run. Real ssh hosts are tried on this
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
echo "parallel: 8 shards merged equal one run"
