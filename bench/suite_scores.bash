# Sourced by the scripts that check scores against the standard suite; run
# in the game folder.
# exact_score SUITE ARMY: the army's exact score against the suite, by bench.
exact_score() {
  ./wartool bench "$2" "$1" --json - | python3 -c 'import json,sys; print("%.3f" % json.load(sys.stdin)["score"])'
}

# demo_scores RANKING: "NAME SCORE" for every demo army, from one exact
# ranking of the standard suite kept in RANKING (made there when missing).
# Each army meets every other on both sides, as bench plays it, in half the
# battles of nine benches; a score is 50 x the points per battle.
demo_scores() {
  [[ -s $1 ]] || ./wartool rank suite/standard --json "$1" > /dev/null
  python3 -c '
import json, sys
for a in json.load(open(sys.argv[1]))["armies"]: print(a["name"].removesuffix(".war"), "%.3f" % (50 * a["points"]))
' "$1"
}
