// A hill challenge in shards: each shard plays its share of the pairings the
// hill has not kept into a part file, leaving the hill as it is; wartool
// merge keeps the parts' results and completes the challenge as one run would.
#pragma once

#include "wartool/commands/commands.h"

namespace talvanor::wartool {

// `options` names one army, --shard I/N and --part FILE.
int RunChallengeShard(const HillChallengeOptions& options, Console& console);

}  // namespace talvanor::wartool
