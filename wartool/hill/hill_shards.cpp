/*
 * Splits one hill challenge across separate runs. Each shard rebuilds the challenge's job from the
 * hill and the army, plays its slice of the pairings not kept yet, and writes them as a part file,
 * without touching hill.json. MergeChallenge rebuilds the job again and refuses parts whose cells
 * or states no longer match the hill. It then keeps every result in the pairing store and runs an
 * ordinary challenge, which finds those pairings kept and places the army.
 */
#include "wartool/hill/hill_shards.h"

#include "wartool/armies/army_inputs.h"
#include "wartool/commands/command_scorer.h"
#include "wartool/hill/hill_challenge.h"
#include "wartool/hill/hill_folder.h"
#include "wartool/commands/shard_merge.h"
#include "wartool/scoring/shard_parts.h"

namespace talvanor::wartool {
namespace {

// A challenge's job on the hill as it stands: the members in the order of
// their standings, then the challenger, and the pairings not kept yet.
struct ChallengeJob {
  Part part;
  std::vector<ArmyFile> armies;
};

// The challenger goes last, after the members. Every index in the job's pairings points into
// part.cells, part.armies and job.armies, which share this order.
ChallengeJob JobOf(const HillFolder& folder, const HillState& hill, const LoadedArmy& challenger) {
  std::vector<Contender> all;
  for (const HillArmy& a : hill.members) all.push_back({a, folder.ReadMember(a)});
  HillArmy army;
  army.name = hill.FreeName(challenger.name);
  army.author = TrimmedAuthor(challenger.army);
  army.cells = CellsHash(challenger.army);
  all.push_back({army, challenger.army});
  ChallengeJob job;
  job.part.kind = PartKind::kHill;
  job.part.states = hill.states;
  for (const Contender& c : all) {
    job.part.armies.push_back({c.army.name, c.army.author});
    job.part.cells.push_back(c.army.cells);
    job.armies.push_back(c.file);
  }
  // The missing pairings are judged at kRulesVersion, so on a hill fought under older rules the
  // members' pairings are in the job too.
  job.part.job = MissingPairings(all, PairingStore(folder.Pairings(), kRulesVersion, hill.states));
  return job;
}

}  // namespace

// One shard of one army's challenge: its share of the pairings the hill has
// not kept, played into a part file. The hill is left as it is: the merge
// of every shard's part completes the challenge.
int RunChallengeShard(const HillChallengeOptions& options, Console& console) {
  const Shard shard = ParseShard(options.shard);
  if (options.part.empty()) throw InputError("--shard needs --part FILE for the partial result");
  // Only one army is allowed: each shard of a second army would have to know the hill that the
  // first challenge leaves.
  if (options.armies.size() != 1 || options.inbox) {
    throw InputError(
        "a sharded challenge takes one army file, not several or --inbox: each challenge changes the "
        "hill the next one meets");
  }
  const HillFolder folder(options.dir);
  const HillState hill = folder.Load();
  const LoadedArmy challenger = LoadArmy(options.armies[0]);
  CheckOutputFiles({{options.part, "--part"}}, {challenger.path, folder.HillFile().string()});
  // Unlike an unsharded challenge, a refusal here is an error and nothing is written to the hill's
  // history.
  if (const std::string problem = ChallengeProblem(hill, challenger.army); !problem.empty()) {
    throw InputError(challenger.path + ": refused: " + problem);
  }
  ChallengeJob job = JobOf(folder, hill, challenger);
  Part& part = job.part;
  part.inputs = {options.dir, options.armies[0]};
  part.shard = shard;
  part.pairings = ShardPairings(part.job, shard);
  // An exact hill passes a sample of 0.
  CommandScorer scorer(console, {hill.exact() ? 0 : hill.states, options.threads});
  part.results = scorer.Play(job.armies, part.pairings,
                             "challenge of " + challenger.name + " on " + std::to_string(hill.members.size()) +
                                 " armies, shard " + options.shard);
  WriteWholeFile(options.part, PartJson(part));
  console.out << "Shard " << shard.index << "/" << shard.count << ": " << part.pairings.size() << " of "
              << part.job.size() << " pairings written to " << options.part << "\n";
  return 0;
}

int MergeChallenge(const std::vector<Part>& parts, std::vector<PairingResult> results, const MergeOptions& options,
                   Console& console) {
  const RankOutputs& outputs = options.outputs;
  // The four names joined together are empty only when none of the outputs was asked for.
  if (!(outputs.csv + outputs.matrix + outputs.json + outputs.png).empty()) {
    throw InputError(
        "the parts are of a hill challenge: the merge completes it in the hill's folder, and --csv, "
        "--matrix, --json and --png are not written");
  }
  const Part& part = parts[0];
  const std::string& dir = part.inputs.at(0);
  const HillFolder folder(dir);
  const HillState hill = folder.Load();
  const ChallengeJob now = JobOf(folder, hill, LoadArmy(part.inputs.at(1)));
  // Comparing the cells catches a challenge made since the shards ran, a different army file, or a
  // change of members; comparing the states catches a different sample size.
  if (now.part.cells != part.cells || now.part.states != part.states) {
    throw InputError(options.parts[0] + ": the hill " + dir + " and its challenger " + part.inputs[1] +
                     " are no longer what the shards played (a challenge since, or another army file); compute "
                     "the shards again");
  }
  if (options.verify > 0) SpotCheck(parts, options.parts, options.verify, now.armies, console);
  const PairingStore store(folder.Pairings(), kRulesVersion, hill.states);
  for (size_t k = 0; k < part.job.size(); ++k) {
    // results[k] belongs to part.job[k]. Each result is kept under the two armies' cells, south
    // first.
    store.Keep(part.cells[part.job[k].south], part.cells[part.job[k].north], results[k]);
  }
  HillChallengeOptions challenge;
  challenge.dir = dir;
  challenge.armies = {part.inputs[1]};
  // The ordinary challenge takes the hill's lock and plays any pairing still missing before
  // placing the army.
  return RunHillChallenge(challenge, console);
}

}  // namespace talvanor::wartool
