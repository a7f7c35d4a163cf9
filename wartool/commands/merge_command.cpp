// wartool merge: the parts read and checked against each other, then the
// files of their kind of job.
#include <algorithm>
#include <numeric>
#include <random>

#include "wartool/armies/army_inputs.h"
#include "wartool/commands/command_scorer.h"
#include "wartool/commands/shard_merge.h"

namespace talvanor::wartool {

// The armies found now must match the first part's record, in count and, in order, by the hash of
// each army's cells. Only `parts[0].cells` is compared here.
void SpotCheck(const std::vector<Part>& parts, const std::vector<std::string>& files, int count,
               const std::vector<ArmyFile>& armies, Console& console) {
  bool same = armies.size() == parts[0].cells.size();
  for (size_t i = 0; same && i < armies.size(); ++i) same = CellsHash(armies[i]) == parts[0].cells[i];
  if (!same)
    throw InputError("merge --verify: the armies in the parts' inputs are not the armies the parts were played with");
  // Replays use the first part's state count, except that a part recorded with `kStartStates`
  // passes 0 instead.
  CommandScorer scorer(console, {parts[0].states == kStartStates ? 0 : parts[0].states, 0});
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (size_t i = 0; i < parts.size(); ++i) {
    std::vector<size_t> order(parts[i].pairings.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Every index is shuffled and the list is then cut to `count`, so no pairing is picked twice.
    // A part with fewer pairings than `count` is replayed whole. The seed comes from
    // `std::random_device`, so each run picks other pairings.
    std::shuffle(order.begin(), order.end(), random);
    order.resize(std::min(order.size(), static_cast<size_t>(count)));
    std::vector<Pairing> chosen;
    for (size_t p : order) chosen.push_back(parts[i].pairings[p]);
    const auto replayed = scorer.Play(armies, chosen, "spot check of " + files[i]);
    for (size_t c = 0; c < chosen.size(); ++c) {
      // Results are compared in their JSON form. `order[c]` leads the c-th chosen pairing back to
      // its recorded result in the part.
      if (TallyJson(replayed[c]) != TallyJson(parts[i].results[order[c]])) {
        throw InputError(files[i] + ": spot check failed: " + parts[i].armies[chosen[c].south].name + " against " +
                         parts[i].armies[chosen[c].north].name + " played again gives another result");
      }
    }
  }
}

int RunMerge(const MergeOptions& options, Console& console) {
  std::vector<Part> parts;
  parts.reserve(options.parts.size());
  for (const std::string& file : options.parts) {
    parts.push_back(ParsePart(ReadTextFile(file, "a part of a sharded job"), file));
  }
  // `MergeParts` gets the file names as well as the parts. The results it returns are what the
  // kind's merge function below lays out in job order.
  std::vector<PairingResult> results = MergeParts(parts, options.parts);
  // The kind is read from the first part only.
  switch (parts[0].kind) {
    case PartKind::kRank:
      return MergeRanking(parts, std::move(results), options, console);
    case PartKind::kBench:
      return MergeBench(parts, std::move(results), options, console);
    case PartKind::kHill:
      return MergeChallenge(parts, std::move(results), options, console);
  }
  // Reached only for a kind value that none of the cases above lists.
  return 2;
}

}  // namespace talvanor::wartool
