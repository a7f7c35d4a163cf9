#!/bin/bash
# The guide's Slurm recipe on a one-node cluster started here: munged,
# slurmctld and slurmd with a minimal slurm.conf in a scratch folder. An
# 8-shard ranking as a job array and a merge job that waits for it with
# afterany give the standings of one run; with one shard failing, the merge
# names it and rerunning just that shard completes the job. Where the
# daemons cannot start, the test says why and is skipped (status 77).
#   slurm.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"
skip() { echo "skipped: $*"; exit 77; }
for tool in munged mungekey slurmctld slurmd sbatch squeue sinfo; do
  command -v $tool > /dev/null || skip "$tool is not installed (Debian packages slurm-wlm and munge)"
done
enter_game_copy "$game"
[[ -x wartool ]] || fail "no wartool in the game folder"
mkdir armies parts cluster cluster/state cluster/spool
ls suite/standard/*.war | head -4 | xargs -I{} cp {} armies/
./wartool rank armies --sample 16 --json whole.json > whole.txt || fail "one-machine rank"

c=$work/cluster
node=$(hostname -s)
port=$((20000 + RANDOM % 20000))
cat > $c/slurm.conf <<CONF
ClusterName=talvanor
SlurmctldHost=$node
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=$(id -un)
SlurmdUser=$(id -un)
AuthType=auth/munge
AuthInfo=socket=$c/munge.sock
CredType=cred/munge
StateSaveLocation=$c/state
SlurmdSpoolDir=$c/spool
SlurmctldPidFile=$c/slurmctld.pid
SlurmdPidFile=$c/slurmd.pid
SlurmctldLogFile=$c/slurmctld.log
SlurmdLogFile=$c/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
NodeName=$node CPUs=$(nproc) State=UNKNOWN
PartitionName=shards Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$c/slurm.conf

stop_cluster() {
  for pid in ${daemons:-}; do kill "$pid" 2> /dev/null || true; done
  for pid in ${daemons:-}; do wait "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
daemons=
trap stop_cluster EXIT
mungekey -c -k $c/munge.key 2> $c/mungekey.err || skip "mungekey: $(cat $c/mungekey.err)"
munged -F --force --socket=$c/munge.sock --key-file=$c/munge.key --pid-file=$c/munged.pid \
  --log-file=$c/munged.log --seed-file=$c/munged.seed 2> $c/munged.err &
daemons="$!"
slurmctld -D -f $c/slurm.conf 2> $c/slurmctld.err &
daemons="$daemons $!"
slurmd -D -f $c/slurm.conf 2> $c/slurmd.err &
daemons="$daemons $!"
for _ in $(seq 60); do
  sinfo -h -o %t 2> /dev/null | grep -q idle && break
  sleep 0.5
done
sinfo -h -o %t 2> /dev/null | grep -q idle ||
  skip "the one-node cluster did not come up: $(tail -2 $c/slurmctld.log $c/slurmd.log $c/munged.log $c/*.err 2> /dev/null | tr '\n' ' ')"

# The recipe: a job array of shards, a merge that waits for all of them.
cat > shard.sh <<'JOB'
#!/bin/bash
#SBATCH --array=1-8
#SBATCH --output=cluster/shard-%a.out
i=$SLURM_ARRAY_TASK_ID
[[ $i != "${FAIL_SHARD:-}" ]] || exit 1  # the test's broken machine
./wartool rank armies --sample 16 --shard $i/8 --part parts/part$i.json
JOB
submit_ranking() {  # submit_ranking [sbatch options of the shards...]: waits for the merge job
  local array merge
  array=$(sbatch --parsable --chdir="$work" "$@" shard.sh) || fail "sbatch shards"
  merge=$(sbatch --parsable --chdir="$work" --dependency=afterany:$array --output=cluster/merge.out \
    --wrap "./wartool merge parts/part*.json --verify --json merged.json > merged.txt 2> merge.err") || fail "sbatch merge"
  for _ in $(seq 240); do
    [[ -z $(squeue -h -j "$array,$merge" 2> /dev/null) ]] && return
    sleep 0.5
  done
  fail "the jobs did not finish in two minutes: $(squeue)"
}

rm -f parts/*
submit_ranking --export=ALL,FAIL_SHARD=5
[[ ! -e merged.json ]] || fail "merged.json written from an incomplete set"
grep -q "shard 5/8 is missing" merge.err || fail "the merge does not name the failed shard: $(cat merge.err)"
rerun=$(grep -- "--shard 5/8" merge.err) || fail "no command for the missing shard: $(cat merge.err)"
[[ $rerun == *"--part parts/part5.json" ]] || fail "the command writes elsewhere: $rerun"
submit_ranking --array=5
[[ -e merged.json ]] || fail "rerunning shard 5 alone did not complete the ranking: $(cat merge.err)"
cmp -s whole.json merged.json || fail "merged standings differ from one run"
diff -q whole.txt merged.txt > /dev/null || fail "merged standings printed differ"

rm -f parts/* merged.*
submit_ranking
cmp -s whole.json merged.json || fail "all shards at once: merged standings differ from one run: $(cat merge.err)"
echo "slurm: 8 shards as a job array merged equal one run; a failed shard named and rerun alone"
