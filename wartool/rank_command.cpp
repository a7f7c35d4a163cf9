// wartool rank and wartool merge: standings, score matrix and picture of a
// set of armies, in one run or in shards merged later.
#include <optional>

#include "wartool/army_inputs.h"
#include "wartool/command_scorer.h"
#include "wartool/commands.h"
#include "wartool/rank_output.h"
#include "wartool/rank_parts.h"
#include "wartool/result_files.h"

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;

// Every output path is checked before any battle is played. The PNG cannot go to standard output,
// so it takes the plain file check, and only the three text results compete for "-".
void CheckOutputs(const RankOutputs& outputs) {
  CheckResultFile(outputs.csv, "--csv");
  CheckResultFile(outputs.matrix, "--matrix");
  CheckResultFile(outputs.json, "--json");
  CheckOutputFile(outputs.png, "--png");
  CheckOneOnStandardOutput({&outputs.csv, &outputs.matrix, &outputs.json});
}

void WriteOutputs(const Ranking& ranking, const RankOutputs& outputs, Console& console) {
  // The standings table goes to console.out only when no text result has claimed standard output,
  // so "-" then carries that result alone.
  if (!ResultOnStandardOutput({&outputs.csv, &outputs.matrix, &outputs.json})) PrintStandings(console.out, ranking);
  if (!outputs.csv.empty()) WriteResult(outputs.csv, MatrixCsv(ranking), console);
  if (!outputs.matrix.empty()) WriteResult(outputs.matrix, MatrixGridCsv(ranking), console);
  if (!outputs.json.empty()) WriteResult(outputs.json, RankingJson(ranking), console);
  if (!outputs.png.empty()) WriteHeatMap(outputs.png, ranking);
}

}  // namespace

int RunRank(const RankOptions& options, Console& console) {
  const std::vector<LoadedArmy> loaded = LoadArmies(options.inputs);
  // The message lists every input as given, separated by blanks, and the number of armies actually
  // loaded.
  if (loaded.size() < 2) {
    std::string given;
    for (const std::string& input : options.inputs) given += (given.empty() ? "" : " ") + input;
    throw InputError(given + ": a ranking needs at least two armies, found " + std::to_string(loaded.size()));
  }
  std::optional<Shard> shard;
  if (!options.shard.empty()) shard = ParseShard(options.shard);
  // --shard and --part must be given together or not at all.
  if (shard && options.part.empty()) throw InputError("--shard needs --part FILE for the partial result");
  if (!shard && !options.part.empty()) throw InputError("--part needs --shard I/N");
  const RankOutputs& outputs = options.outputs;
  // Concatenating the four paths tests in one step that none of them was given.
  if (shard && !(outputs.csv + outputs.matrix + outputs.json + outputs.png).empty()) {
    throw InputError("a shard writes only its --part file; --csv, --matrix, --json and --png come from wartool merge");
  }
  CheckOutputs(options.outputs);
  CheckOutputFile(options.part, "--part");

  CommandScorer scorer(console, options.play);
  std::vector<ArmyFile> armies;
  std::vector<RankedArmy> ranked;
  for (const LoadedArmy& a : loaded) {
    armies.push_back(a.army);
    ranked.push_back({a.name, TrimmedAuthor(a.army)});
  }
  // A shard plays only its share of all the ordered pairings; without a shard, every pairing is
  // played.
  const auto all = AllPairings(static_cast<int>(armies.size()));
  const auto pairings = shard ? ShardPairings(all, *shard) : all;
  const auto results = scorer.Play(armies, pairings,
                                   "ranking " + std::to_string(armies.size()) + " armies: " +
                                       std::to_string(pairings.size()) + " pairings" +
                                       (shard ? ", shard " + options.shard : std::string()));
  // The number of start states the scorer played each pairing over.
  const int states = scorer.states().size();

  if (shard) {
    RankPart part{*shard, states, ranked, {}, pairings, results};
    // A hash of each army's cells is stored in the part, in army order.
    for (const ArmyFile& a : armies) part.cells.push_back(CellsHash(a));
    WriteWholeFile(options.part, PartJson(part));
    console.out << "Shard " << shard->index << "/" << shard->count << ": " << pairings.size() << " of " << all.size()
                << " pairings written to " << options.part << "\n";
    return 0;
  }
  // Results go into an n×n grid indexed [south][north], and the diagonal keeps default
  // PairingResult values.
  std::vector<std::vector<PairingResult>> games(armies.size(), std::vector<PairingResult>(armies.size()));
  for (size_t i = 0; i < pairings.size(); ++i) games[pairings[i].south][pairings[i].north] = results[i];
  WriteOutputs(Ranking(ranked, std::move(games), states), options.outputs, console);
  return 0;
}

int RunMerge(const MergeOptions& options, Console& console) {
  std::vector<RankPart> parts;
  for (const std::string& file : options.parts) parts.push_back(ParsePart(ReadTextFile(file, "a partial ranking"), file));
  // The parts are merged before the outputs are checked, so a bad part fails before any output
  // path is looked at.
  const Ranking ranking = MergeParts(parts, options.parts);
  CheckOutputs(options.outputs);
  WriteOutputs(ranking, options.outputs, console);
  return 0;
}

}  // namespace talvanor::wartool
