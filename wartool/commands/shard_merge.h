// wartool merge: the parts of a sharded job (rank, bench or a hill
// challenge) combined into what one run of the job gives.
#pragma once

#include <string>
#include <vector>

#include "battle/rules/army_file.h"
#include "wartool/commands/commands.h"
#include "wartool/scoring/shard_parts.h"

namespace talvanor::wartool {

// Plays `count` pairings of every part again, chosen here at random, and
// refuses (InputError) the first part whose recorded result differs.
// `armies` are the job's armies as the merging machine finds them; they must
// have the cells the parts were played with.
void SpotCheck(const std::vector<Part>& parts, const std::vector<std::string>& files, int count,
               const std::vector<ArmyFile>& armies, Console& console);

// Each kind's files from the merged results of its job's pairings, in order.
int MergeRanking(const std::vector<Part>& parts, std::vector<PairingResult> results, const MergeOptions& options,
                 Console& console);
int MergeBench(const std::vector<Part>& parts, std::vector<PairingResult> results, const MergeOptions& options,
               Console& console);
int MergeChallenge(const std::vector<Part>& parts, std::vector<PairingResult> results, const MergeOptions& options,
                   Console& console);

}  // namespace talvanor::wartool
