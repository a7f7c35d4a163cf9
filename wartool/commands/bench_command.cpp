// wartool bench: one army against a benchmark suite (a folder of opponents),
// as south and as north, scored 0-100; in one run or in shards merged later.
#include <filesystem>
#include <optional>

#include "wartool/armies/army_inputs.h"
#include "wartool/outputs/bench_report.h"
#include "wartool/commands/command_scorer.h"
#include "wartool/commands/commands.h"
#include "wartool/armies/named_files.h"
#include "wartool/outputs/result_files.h"
#include "wartool/commands/shard_merge.h"
#include "wartool/scoring/shard_parts.h"

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;

// The army and the members of the suite it meets.
struct BenchJob {
  LoadedArmy army;
  std::vector<LoadedArmy> members;
  // True when at least one suite member had the army's own cells and was removed.
  bool left_out = false;
  std::string suite;  // as shown
};

// The suite goes through FindSuite, so a missing name or a plain file gets the hint naming the
// game's suites; every member whose cells hash equals the army's is dropped, and an empty
// remainder is an error.
BenchJob LoadJob(const std::string& army_path, const std::string& suite) {
  BenchJob job{LoadArmy(army_path), LoadArmies({FindSuite(suite)}), false, ""};
  // The army does not meet itself (a member with the same cells): a battle
  // against a copy is worth half the points whatever the army.
  const uint64_t own_cells = CellsHash(job.army.army);
  job.left_out = std::erase_if(job.members, [&](const LoadedArmy& m) { return CellsHash(m.army) == own_cells; }) > 0;
  if (job.members.empty()) throw InputError(suite + ": the suite holds no opponents for " + job.army.name);
  // The suite shows by its last path component, so suites/standard becomes standard; when the
  // normal form has no last component, as with a trailing slash, the text as given is kept.
  const std::string name = fs::path(suite).lexically_normal().filename().string();
  job.suite = name.empty() ? suite : name;
  return job;
}

BenchReport ReportOf(const Part& part, const std::string& suite, std::vector<PairingResult> results) {
  BenchReport report{part.armies[0].name, part.armies[0].author, suite, {}, part.left_out, part.states, {}};
  for (size_t i = 1; i < part.armies.size(); ++i) report.opponents.push_back(part.armies[i].name);
  // Results come in pairs per opponent, the even one with the army as south and the odd one as
  // north; a lone trailing result is dropped by the k + 1 bound. Entry 0 of part.armies is the
  // benched army, the rest are the opponents in result order.
  for (size_t k = 0; k + 1 < results.size(); k += 2) {
    report.result.as_south.push_back(results[k]);
    report.result.as_north.push_back(results[k + 1]);
  }
  return report;
}

int RunBenchShard(const BenchOptions& options, const BenchJob& job, Shard shard, Console& console) {
  std::vector<std::string> inputs = {job.army.path};
  for (const LoadedArmy& m : job.members) inputs.push_back(m.path);
  CheckOutputFiles({{options.part, "--part"}}, inputs);
  // The part records the army and suite as given on the command line, which a merge with --verify
  // loads again through LoadJob.
  Part part{PartKind::kBench, kRulesVersion, {options.army, options.suite}, shard, 0, {}, {}, job.left_out, {}, {}, {}};
  std::vector<ArmyFile> armies = {job.army.army};
  part.armies.push_back({job.army.name, TrimmedAuthor(job.army.army)});
  for (const LoadedArmy& m : job.members) {
    armies.push_back(m.army);
    part.armies.push_back({m.name, TrimmedAuthor(m.army)});
  }
  // One cells hash per army, in the order the pairings index: the benched army first, then the
  // members.
  for (const ArmyFile& a : armies) part.cells.push_back(CellsHash(a));
  const auto all = JobPairings(PartKind::kBench, static_cast<int>(armies.size()));
  part.pairings = ShardPairings(all, shard);
  CommandScorer scorer(console, options.play);
  part.states = scorer.states().size();
  part.results = scorer.Play(armies, part.pairings,
                             job.army.name + " against " + std::to_string(job.members.size()) +
                                 " armies of the suite, shard " + options.shard);
  WriteWholeFile(options.part, PartJson(part));
  console.out << "Shard " << shard.index << "/" << shard.count << ": " << part.pairings.size() << " of " << all.size()
              << " pairings written to " << options.part << "\n";
  return 0;
}

}  // namespace

int RunBench(const BenchOptions& options, Console& console) {
  std::optional<Shard> shard;
  if (!options.shard.empty()) shard = ParseShard(options.shard);
  // --shard and --part come together or not at all, and a shard prints no report: json + csv is
  // empty only when both options are empty.
  if (shard && options.part.empty()) throw InputError("--shard needs --part FILE for the partial result");
  if (!shard && !options.part.empty()) throw InputError("--part needs --shard I/N");
  if (shard && !(options.json + options.csv).empty()) {
    throw InputError("a shard writes only its --part file; the text, --json and --csv come from wartool merge");
  }
  // Every output is checked, with at most one on standard output, before the suite is loaded or
  // any battle is played.
  CheckResultFile(options.json, "--json");
  CheckResultFile(options.csv, "--csv");
  CheckOutputFile(options.part, "--part");
  CheckOneOnStandardOutput({&options.json, &options.csv});
  const BenchJob job = LoadJob(options.army, options.suite);
  if (shard) return RunBenchShard(options, job, *shard, console);

  // The unsharded run plays every pairing at once and writes the report directly, with no part
  // file.
  CommandScorer scorer(console, options.play);
  std::vector<ArmyFile> suite;
  for (const LoadedArmy& m : job.members) suite.push_back(m.army);
  BenchReport report;
  report.army = job.army.name;
  report.author = TrimmedAuthor(job.army.army);
  report.suite = job.suite;
  report.left_out = job.left_out;
  report.states = scorer.states().size();
  for (const LoadedArmy& m : job.members) report.opponents.push_back(m.name);
  report.result = scorer.PlaySuite(
      job.army.army, suite, job.army.name + " against " + std::to_string(job.members.size()) + " armies of the suite");
  WriteBench(report, options.json, options.csv, console);
  return 0;
}

int MergeBench(const std::vector<Part>& parts, std::vector<PairingResult> results, const MergeOptions& options,
               Console& console) {
  const RankOutputs& outputs = options.outputs;
  // The concatenation is empty only when neither --matrix nor --png was given.
  if (!(outputs.matrix + outputs.png).empty()) {
    throw InputError("--matrix and --png show rankings; the parts are of a benchmark (its text, --json and --csv)");
  }
  CheckResultFile(outputs.json, "--json");
  CheckResultFile(outputs.csv, "--csv");
  CheckOneOnStandardOutput({&outputs.json, &outputs.csv});
  CheckOutputFiles({{outputs.json, "--json"}, {outputs.csv, "--csv"}}, options.parts);
  // The names, state count and recorded inputs are taken from the first part.
  const Part& part = parts[0];
  const std::string name = fs::path(part.inputs.at(1)).lexically_normal().filename().string();
  if (options.verify > 0) {
    // Verifying reloads the army and suite from the inputs the first part recorded and rebuilds
    // the army list in the shard's order, army first, so the spot checks index the same armies;
    // the suite's files must therefore still be in place.
    const BenchJob job = LoadJob(part.inputs[0], part.inputs[1]);
    std::vector<ArmyFile> armies = {job.army.army};
    for (const LoadedArmy& m : job.members) armies.push_back(m.army);
    SpotCheck(parts, options.parts, options.verify, armies, console);
  }
  WriteBench(ReportOf(part, name.empty() ? part.inputs[1] : name, std::move(results)), outputs.json, outputs.csv,
             console);
  return 0;
}

}  // namespace talvanor::wartool
