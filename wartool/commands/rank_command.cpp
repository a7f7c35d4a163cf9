// wartool rank and wartool merge: standings, score matrix and picture of a
// set of armies, in one run or in shards merged later.
#include <algorithm>
#include <numeric>
#include <optional>
#include <random>

#include "wartool/armies/army_inputs.h"
#include "wartool/commands/command_scorer.h"
#include "wartool/commands/commands.h"
#include "wartool/outputs/rank_output.h"
#include "wartool/scoring/rank_parts.h"
#include "wartool/outputs/result_files.h"

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;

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
  if (!ResultOnStandardOutput({&outputs.csv, &outputs.matrix, &outputs.json})) PrintStandings(console.out, ranking);
  if (!outputs.csv.empty()) WriteResult(outputs.csv, MatrixCsv(ranking), console);
  if (!outputs.matrix.empty()) WriteResult(outputs.matrix, MatrixGridCsv(ranking), console);
  if (!outputs.json.empty()) WriteResult(outputs.json, RankingJson(ranking), console);
  if (!outputs.png.empty()) WriteHeatMap(outputs.png, ranking);
}

// The armies of a job from its inputs as the shards were given them, checked
// to be the very armies the parts were played with.
std::vector<ArmyFile> ArmiesOfJob(const RankPart& part) {
  std::vector<ArmyFile> armies;
  for (const LoadedArmy& a : LoadArmies(part.inputs)) armies.push_back(a.army);
  bool same = armies.size() == part.cells.size();
  for (size_t i = 0; same && i < armies.size(); ++i) same = CellsHash(armies[i]) == part.cells[i];
  if (!same) throw InputError("merge --verify: the armies in the parts' inputs are not the armies the parts were played with");
  return armies;
}

// Plays `count` pairings of every part again, chosen here at random, and
// refuses the first part whose recorded result differs.
void SpotCheck(const std::vector<RankPart>& parts, const std::vector<std::string>& files, int count,
               Console& console) {
  const std::vector<ArmyFile> armies = ArmiesOfJob(parts[0]);
  CommandScorer scorer(console, {parts[0].states == kStartStates ? 0 : parts[0].states, 0});
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (size_t i = 0; i < parts.size(); ++i) {
    std::vector<size_t> order(parts[i].pairings.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::shuffle(order.begin(), order.end(), random);
    order.resize(std::min(order.size(), static_cast<size_t>(count)));
    std::vector<Pairing> chosen;
    for (size_t p : order) chosen.push_back(parts[i].pairings[p]);
    const auto replayed = scorer.Play(armies, chosen, "spot check of " + files[i]);
    for (size_t c = 0; c < chosen.size(); ++c) {
      if (TallyJson(replayed[c]) != TallyJson(parts[i].results[order[c]])) {
        throw InputError(files[i] + ": spot check failed: " + parts[i].armies[chosen[c].south].name + " against " +
                         parts[i].armies[chosen[c].north].name + " played again gives another result");
      }
    }
  }
}

}  // namespace

int RunRank(const RankOptions& options, Console& console) {
  const std::vector<LoadedArmy> loaded = LoadArmies(options.inputs);
  if (loaded.size() < 2) {
    std::string given;
    for (const std::string& input : options.inputs) given += (given.empty() ? "" : " ") + input;
    throw InputError(given + ": a ranking needs at least two armies, found " + std::to_string(loaded.size()));
  }
  std::optional<Shard> shard;
  if (!options.shard.empty()) shard = ParseShard(options.shard);
  if (shard && options.part.empty()) throw InputError("--shard needs --part FILE for the partial result");
  if (!shard && !options.part.empty()) throw InputError("--part needs --shard I/N");
  const RankOutputs& outputs = options.outputs;
  if (shard && !(outputs.csv + outputs.matrix + outputs.json + outputs.png).empty()) {
    throw InputError("a shard writes only its --part file; --csv, --matrix, --json and --png come from wartool merge");
  }
  CheckOutputs(outputs);
  std::vector<OutputFile> files = OutputsOf(outputs);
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
  const auto all = AllPairings(static_cast<int>(armies.size()));
  const auto pairings = shard ? ShardPairings(all, *shard) : all;
  const auto results = scorer.Play(armies, pairings,
                                   "ranking " + std::to_string(armies.size()) + " armies: " +
                                       std::to_string(pairings.size()) + " pairings" +
                                       (shard ? ", shard " + options.shard : std::string()));
  const int states = scorer.states().size();

  if (shard) {
    RankPart part{kRulesVersion, options.inputs, *shard, states, ranked, {}, pairings, results};
    for (const ArmyFile& a : armies) part.cells.push_back(CellsHash(a));
    WriteWholeFile(options.part, PartJson(part));
    console.out << "Shard " << shard->index << "/" << shard->count << ": " << pairings.size() << " of " << all.size()
                << " pairings written to " << options.part << "\n";
    return 0;
  }
  std::vector<std::vector<PairingResult>> games(armies.size(), std::vector<PairingResult>(armies.size()));
  for (size_t i = 0; i < pairings.size(); ++i) games[pairings[i].south][pairings[i].north] = results[i];
  WriteOutputs(Ranking(ranked, std::move(games), states), options.outputs, console);
  return 0;
}

int RunMerge(const MergeOptions& options, Console& console) {
  std::vector<RankPart> parts;
  for (const std::string& file : options.parts) parts.push_back(ParsePart(ReadTextFile(file, "a partial ranking"), file));
  const Ranking ranking = MergeParts(parts, options.parts);
  CheckOutputs(options.outputs);
  CheckOutputFiles(OutputsOf(options.outputs), options.parts);
  if (options.verify > 0) SpotCheck(parts, options.parts, options.verify, console);
  WriteOutputs(ranking, options.outputs, console);
  return 0;
}

}  // namespace talvanor::wartool
