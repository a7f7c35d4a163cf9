// wartool rank and wartool merge: standings, score matrix and picture of a
// set of armies, in one run or in shards merged later.
#include <optional>

#include "wartool/armies/army_inputs.h"
#include "wartool/commands/command_scorer.h"
#include "wartool/commands/commands.h"
#include "wartool/outputs/rank_output.h"
#include "wartool/outputs/result_files.h"
#include "wartool/commands/shard_merge.h"
#include "wartool/scoring/shard_parts.h"

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;

// Each text result and the picture are checked before any battle is played. Then the three text
// results are checked together for standard output.
void CheckOutputs(const RankOutputs& outputs) {
  CheckResultFile(outputs.csv, "--csv");
  CheckResultFile(outputs.matrix, "--matrix");
  CheckResultFile(outputs.json, "--json");
  CheckOutputFile(outputs.png, "--png");
  CheckOneOnStandardOutput({&outputs.csv, &outputs.matrix, &outputs.json});
}

std::vector<OutputFile> OutputsOf(const RankOutputs& outputs) {
  return {{outputs.csv, "--csv"}, {outputs.matrix, "--matrix"}, {outputs.json, "--json"}, {outputs.png, "--png"}};
}

void WriteOutputs(const Ranking& ranking, const RankOutputs& outputs, Console& console) {
  // The standings are printed only when none of the text results goes to standard output, so
  // results written there are not mixed with the table.
  if (!ResultOnStandardOutput({&outputs.csv, &outputs.matrix, &outputs.json})) PrintStandings(console.out, ranking);
  if (!outputs.csv.empty()) WriteResult(outputs.csv, MatrixCsv(ranking), console);
  if (!outputs.matrix.empty()) WriteResult(outputs.matrix, MatrixGridCsv(ranking), console);
  if (!outputs.json.empty()) WriteResult(outputs.json, RankingJson(ranking), console);
  if (!outputs.png.empty()) WriteHeatMap(outputs.png, ranking);
}

}  // namespace

int RunRank(const RankOptions& options, Console& console) {
  const std::vector<LoadedArmy> loaded = LoadArmies(options.inputs);
  // This is checked after loading, so the count is of armies found. The message lists the inputs
  // as given.
  if (loaded.size() < 2) {
    std::string given;
    for (const std::string& input : options.inputs) given += (given.empty() ? "" : " ") + input;
    throw InputError(given + ": a ranking needs at least two armies, found " + std::to_string(loaded.size()));
  }
  std::optional<Shard> shard;
  if (!options.shard.empty()) shard = ParseShard(options.shard);
  // `--shard` and `--part` are accepted only together.
  if (shard && options.part.empty()) throw InputError("--shard needs --part FILE for the partial result");
  if (!shard && !options.part.empty()) throw InputError("--part needs --shard I/N");
  const RankOutputs& outputs = options.outputs;
  // The four names are joined, so the test fails only when at least one of them is given.
  if (shard && !(outputs.csv + outputs.matrix + outputs.json + outputs.png).empty()) {
    throw InputError("a shard writes only its --part file; --csv, --matrix, --json and --png come from wartool merge");
  }
  CheckOutputs(outputs);
  std::vector<OutputFile> files = OutputsOf(outputs);
  // The part file joins the other outputs and is checked together with the paths of the loaded
  // armies.
  files.push_back({options.part, "--part"});
  std::vector<std::string> inputs;
  for (const LoadedArmy& a : loaded) inputs.push_back(a.path);
  CheckOutputFiles(files, inputs);

  CommandScorer scorer(console, options.play);
  std::vector<ArmyFile> armies;
  std::vector<RankedArmy> ranked;
  for (const LoadedArmy& a : loaded) {
    armies.push_back(a.army);
    ranked.push_back({a.name, TrimmedAuthor(a.army)});
  }
  // Every pairing of the job for this many armies. A shard plays only its own subset, and its
  // `--part` file records which ones.
  const auto all = JobPairings(PartKind::kRank, static_cast<int>(armies.size()));
  const auto pairings = shard ? ShardPairings(all, *shard) : all;
  const auto results = scorer.Play(armies, pairings,
                                   "ranking " + std::to_string(armies.size()) + " armies: " +
                                       std::to_string(pairings.size()) + " pairings" +
                                       (shard ? ", shard " + options.shard : std::string()));
  const int states = scorer.states().size();

  if (shard) {
    // The fields are filled in the order of `Part`'s members. The cell hashes are added next, one
    // per army in input order, for `SpotCheck` in merge to compare.
    Part part{PartKind::kRank, kRulesVersion, options.inputs, *shard, states, ranked, {}, false, {}, pairings, results};
    for (const ArmyFile& a : armies) part.cells.push_back(CellsHash(a));
    WriteWholeFile(options.part, PartJson(part));
    console.out << "Shard " << shard->index << "/" << shard->count << ": " << pairings.size() << " of " << all.size()
                << " pairings written to " << options.part << "\n";
    return 0;
  }
  // An n-by-n grid indexed [south][north]. Pairs that no pairing covers keep a default
  // `PairingResult`.
  std::vector<std::vector<PairingResult>> games(armies.size(), std::vector<PairingResult>(armies.size()));
  for (size_t i = 0; i < pairings.size(); ++i) games[pairings[i].south][pairings[i].north] = results[i];
  WriteOutputs(Ranking(ranked, std::move(games), states), options.outputs, console);
  return 0;
}

// `results[k]` is placed at `JobPairings(kRank, n)[k]`, so the merged results must come in the
// job's pairing order for n armies.
int MergeRanking(const std::vector<Part>& parts, std::vector<PairingResult> results, const MergeOptions& options,
                 Console& console) {
  const Part& first = parts[0];
  const auto n = first.armies.size();
  std::vector<std::vector<PairingResult>> games(n, std::vector<PairingResult>(n));
  const auto job = JobPairings(PartKind::kRank, static_cast<int>(n));
  for (size_t k = 0; k < job.size(); ++k) games[job[k].south][job[k].north] = results[k];
  const Ranking ranking(first.armies, std::move(games), first.states);
  CheckOutputs(options.outputs);
  // Outputs are checked against the part files given to merge.
  CheckOutputFiles(OutputsOf(options.outputs), options.parts);
  if (options.verify > 0) {
    std::vector<ArmyFile> armies;
    // The armies are reloaded from the inputs the first part recorded, as they are found on this
    // machine.
    for (const LoadedArmy& a : LoadArmies(first.inputs)) armies.push_back(a.army);
    SpotCheck(parts, options.parts, options.verify, armies, console);
  }
  WriteOutputs(ranking, options.outputs, console);
  return 0;
}

}  // namespace talvanor::wartool
