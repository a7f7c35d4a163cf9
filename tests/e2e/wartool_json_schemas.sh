#!/bin/bash
# The JSON of wartool odds, bench and rank, as the real binary writes it,
# holds to its schema in docs/; to standard output or to a file. The
# ranking's grid CSV has a head line and one line per army, as the picture.
#   wartool_json_schemas.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=${1:?game folder}
source_dir=${2:?source folder}
source "$(dirname "${BASH_SOURCE[0]}")/lib/game_copy.bash"
python3 -c 'import jsonschema' 2> /dev/null || fail "python3-jsonschema is not installed"
enter_game_copy "$game"
schemas=$source_dir/docs

./wartool odds hunters.war kamikaze.war --both --json - --sample 64 > odds-sample.json || fail "odds --sample"
./wartool odds bastion.war kamikaze.war --sample 16 --json odds-file.json > odds.txt || fail "odds to a file"
./wartool bench hunters.war suite/standard --sample 8 --json - > bench-sample.json || fail "bench --sample"
./wartool bench hunters.war suite/standard --sample 8 --csv bench.csv --json bench-file.json > bench.txt || fail "bench"
./wartool rank suite/standard --sample 8 --json - --matrix grid.csv > rank-sample.json || fail "rank --sample"

python3 - "$schemas" <<'PY' || fail "a JSON output does not hold to its schema"
import json, sys
from jsonschema import Draft202012Validator

def check(schema_name, *outputs):
    schema = json.load(open(f"{sys.argv[1]}/{schema_name}"))
    Draft202012Validator.check_schema(schema)
    validator = Draft202012Validator(schema)
    for output in outputs:
        errors = list(validator.iter_errors(json.load(open(output))))
        for e in errors:
            print(f"{output}: {'/'.join(map(str, e.absolute_path))}: {e.message}")
        if errors:
            sys.exit(1)

check("odds.schema.json", "odds-sample.json", "odds-file.json")
check("bench.schema.json", "bench-sample.json", "bench-file.json")
check("rank.schema.json", "rank-sample.json")
sample = json.load(open("bench-sample.json"))
assert "score_interval" in sample, "an estimated bench score carries its interval"
PY
grep -Eq "^Score [0-9.]+ of 100 \(95% interval [0-9.]+ - [0-9.]+\)" bench.txt || fail "bench text: $(grep Score bench.txt)"
[[ $(wc -l < bench.csv) == 9 ]] || fail "bench.csv: $(wc -l < bench.csv) lines, expected a heading and 8 opponents"
[[ $(wc -l < grid.csv) == 10 ]] || fail "grid.csv: $(wc -l < grid.csv) lines, expected a heading and 9 armies"
awk -F, 'NR > 1 && $(NR) != "" { bad = 1 } END { exit bad }' grid.csv || fail "the grid's diagonal is not empty"
echo "JSON schemas hold for odds, bench and rank; bench and grid CSV"
