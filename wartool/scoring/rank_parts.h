// Rankings spread over many machines: each shard plays an equal part of the
// ordered pairings and writes a partial result file; merging all the parts
// gives the same ranking as one run. A part proves what it holds: the rules'
// version, every army of the job by its cells, the shard, the pairings and
// start states it covers, and a checksum of its content, so that a part of
// another job, a damaged part or a part that does not add up is refused.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "wartool/armies/army_inputs.h"
#include "wartool/scoring/ranking.h"

namespace talvanor::wartool {

using Json = nlohmann::ordered_json;

// A cell hash as 16 hex digits, and back (throws std::invalid_argument).
std::string Hex(uint64_t value);
uint64_t ParseHex(const std::string& text);

// One pairing's tally as {"states", "weight", "clicks", "longest", "endings"},
// and back: the figures are checked to add up for a pairing over `states`
// start states (throws std::invalid_argument or a JSON error).
Json TallyJson(const PairingResult& result);
PairingResult ParseTally(const Json& j, int states);

struct Shard {
  int index = 1;  // 1 .. count
  int count = 1;
};

// Reads "I/N" (1 <= I <= N); throws InputError.
Shard ParseShard(std::string_view text);

// Every ordered pairing of n armies, south-major: (0,1), (0,2), ..., (1,0), ...
std::vector<Pairing> AllPairings(int armies);
// The part of `all` that shard I of N plays: pairings floor((I-1)P/N) .. floor(IP/N) - 1.
std::vector<Pairing> ShardPairings(const std::vector<Pairing>& all, Shard shard);

struct RankPart {
  int rules = kRulesVersion;        // the battle rules the part was played by
  std::vector<std::string> inputs;  // the army files and folders as given, for the command that reruns a shard
  Shard shard;
  int states = 0;                   // the state set's size (65536: exact)
  std::vector<RankedArmy> armies;
  std::vector<uint64_t> cells;      // CellsHash of each army
  std::vector<Pairing> pairings;
  std::vector<PairingResult> results;
};

std::string PartJson(const RankPart& part);
// The checksum a part's text carries: FNV-1a 64 of the compact text of every
// field but "checksum", in order.
std::string PartChecksum(const Json& part);
// Throws InputError naming `file` when the text is no partial ranking, is
// damaged, was played by other rules or does not add up.
RankPart ParsePart(const std::string& text, const std::string& file);

// Thrown by MergeParts when shards are missing: nothing is written, and the
// message names them and gives the commands that compute just those.
struct MissingShards : InputError {
  using InputError::InputError;
};

// Combines the parts of one ranking (every shard once, the same armies and
// states). Throws InputError naming the file at fault.
Ranking MergeParts(const std::vector<RankPart>& parts, const std::vector<std::string>& files);

// The command that computes shard `shard` of the job of `part` into a file
// named like `file` (the part of another shard).
std::string ShardCommand(const RankPart& part, Shard shard, const std::string& file);

}  // namespace talvanor::wartool
