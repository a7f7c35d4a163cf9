#!/bin/bash
# A hill challenge killed at random moments (SIGKILL) and interrupted with
# Ctrl+C loses nothing: after every kill hill.json is the hill before or after
# the challenge, never torn; running the command again finishes it; the
# finished hill equals one whose challenges ran undisturbed.
#   hill_kill.sh GAME_DIR SOURCE_DIR [KILLS]
set -euo pipefail
game=${1:?game folder}
kills=${3:-${TALVANOR_KILL_ITERATIONS:-6}}
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"
enter_game_copy "$game"
[[ -d suite/standard ]] || fail "no standard suite in the game folder"
armies=(suite/standard/{hunters,kamikaze,balanced,fortress}.war)
sample=128

# The members (name, rank, points, age) and the challenges of a hill.
summary() {
  python3 -c '
import json, sys
h = json.load(open(sys.argv[1] + "/hill.json"))
print(len(h["history"]), [(m["name"], m["rank"], m["points"], m["age"]) for m in h["members"]],
      [r["name"] for r in h["retired"]])' "$1"
}

./wartool hill new calm --size 3 --sample $sample > /dev/null
calm_after=()
calm_ms=()  # how long each undisturbed challenge took: kills fall anywhere in it
for a in "${armies[@]}"; do
  start=$(date +%s%N)
  ./wartool hill challenge calm "$a" -j 2 > /dev/null
  calm_ms+=($(( ($(date +%s%N) - start) / 1000000 )))
  calm_after+=("$(summary calm)")
done

./wartool hill new hill --size 3 --sample $sample > /dev/null
seed=${RANDOM}
echo "kill delays from seed $seed"
RANDOM=$seed
done_kills=0
for i in "${!armies[@]}"; do
  a=${armies[$i]}
  before=$(summary hill)
  while :; do
    ./wartool hill challenge hill "$a" -j 2 > out.txt 2>&1 &
    pid=$!
    delay_ms=$(( (RANDOM * 32768 + RANDOM) % (calm_ms[i] + 1) ))
    sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
    if ! kill -0 $pid 2> /dev/null || [[ $done_kills -ge $kills ]]; then
      wait $pid || fail "challenge with $a: $(cat out.txt)"
      break
    fi
    kill -KILL $pid
    wait $pid 2> /dev/null || true
    done_kills=$((done_kills + 1))
    now=$(summary hill) || fail "hill.json torn by a kill: $(head -c 300 hill/hill.json)"
    ./wartool hill show hill > /dev/null || fail "hill show after a kill"
    [[ $now == "$before" ]] && continue
    # The kill came after the challenge was recorded: the hill is the one after it.
    [[ $now == "${calm_after[$i]}" ]] || fail "after a kill the hill is $now: neither $before nor ${calm_after[$i]}"
    break
  done
done
[[ $(summary hill) == "$(summary calm)" ]] || fail "after $done_kills kills: $(summary hill), undisturbed: $(summary calm)"
diff <(ls hill/armies) <(ls calm/armies) > /dev/null || fail "armies/ differs: $(ls hill/armies) / $(ls calm/armies)"
diff <(ls hill/retired) <(ls calm/retired) > /dev/null || fail "retired/ differs"
[[ ! -e hill/.challenger ]] || fail "a challenger's file was left behind"
ls -a hill hill/armies hill/retired | grep -q '^\.talvanor-' && fail "temporary files left behind"
[[ $done_kills -ge 1 ]] || fail "no challenge was slow enough to be killed"
./wartool hill challenge hill "${armies[0]}" > /dev/null 2>&1 && fail "an army on the hill was taken again"

# Ctrl+C: the challenge stops, says how to go on, and keeps its finished pairings.
./wartool hill new slow --size 3 > /dev/null
./wartool hill challenge slow "${armies[0]}" > /dev/null
./wartool hill challenge slow "${armies[1]}" -j 1 > out.txt 2> err.txt &
pid=$!
sleep 1.5
kill -INT $pid
status=0
wait $pid || status=$?
[[ $status == 130 ]] || fail "Ctrl+C: status $status, expected 130: $(cat err.txt)"
grep -q "the same command continues the challenge" err.txt || fail "Ctrl+C message: $(cat err.txt)"
[[ $(python3 -c 'import json; print(len(json.load(open("slow/hill.json"))["history"]))') == 1 ]] \
  || fail "an interrupted challenge was recorded"
echo "$done_kills kills, hill equal to the undisturbed one"
