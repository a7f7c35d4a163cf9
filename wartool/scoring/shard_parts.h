// Long jobs spread over many machines: each shard plays an equal part of the
// job's ordered pairings and writes a part file; merging all the parts gives
// the files of one run. Three jobs are split so: a ranking (rank), a score
// against a suite (bench) and a hill challenge. A part proves what it holds:
// its kind, the rules' version, every army of the job by its cells, the
// shard, the pairings and start states it covers, and a checksum of its
// content, so that a part of another job, a damaged part or a part that does
// not add up is refused.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "battle/rules/battle.h"
#include "wartool/armies/army_inputs.h"
#include "wartool/outputs/fixed_text.h"
#include "wartool/scoring/ranking.h"

namespace talvanor::wartool {

using Json = nlohmann::ordered_json;

// A cell hash read from a part (throws std::invalid_argument).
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

enum class PartKind { kRank, kBench, kHill };

// The pairings of a ranking or a bench of n armies, in order: a ranking
// plays every ordered pairing, south-major ((0,1), (0,2), ..., (1,0), ...);
// a bench the army (0) against each member of the suite (1 .. n - 1), as
// south and then as north. (A hill's job is the pairings it had not kept.)
int64_t JobSize(PartKind kind, int armies);
Pairing JobPairing(PartKind kind, int armies, int64_t k);
std::vector<Pairing> JobPairings(PartKind kind, int armies);

// The pairings shard I of N plays of a job of P: floor((I-1)P/N) .. floor(IP/N) - 1.
struct Span {
  int64_t first = 0;
  int64_t last = 0;  // one past
};
Span ShardSpan(int64_t pairings, Shard shard);
std::vector<Pairing> ShardPairings(const std::vector<Pairing>& all, Shard shard);

struct Part {
  PartKind kind = PartKind::kRank;
  int rules = kRulesVersion;  // the battle rules the part was played by
  // The command's inputs as given, for the command that computes a shard
  // again: rank's army files and folders; bench's ARMY SUITE; a hill's DIR ARMY.
  std::vector<std::string> inputs;
  Shard shard;
  int states = 0;  // the state set's size (65536: exact)
  // bench: the army, then the members of the suite it meets; hill: the
  // members in the order of their standings, then the challenger.
  std::vector<RankedArmy> armies;
  std::vector<uint64_t> cells;    // CellsHash of each army
  bool left_out = false;          // bench: a member with the army's own cells was left out
  std::vector<Pairing> job;       // every pairing of the job (a hill's: those it had not kept)
  std::vector<Pairing> pairings;  // the shard's part of the job
  std::vector<PairingResult> results;
};

// "a ranking", "a benchmark", "a hill challenge".
std::string KindNoun(PartKind kind);

std::string PartJson(const Part& part);
// The checksum a part's text carries: FNV-1a 64 of the compact text of every
// field but "checksum", in order.
std::string PartChecksum(const Json& part);
// Throws InputError naming `file` when the text is no part, is damaged, was
// played by other rules or does not add up.
Part ParsePart(const std::string& text, const std::string& file);

// Thrown by MergeParts when shards are missing: nothing is written, and the
// message names them and gives the commands that compute just those.
struct MissingShards : InputError {
  using InputError::InputError;
};

// Combines the parts of one job (every shard once, all of one kind, the same
// armies, states and pairings): the results of the job's pairings in order.
// Throws InputError naming the file at fault.
std::vector<PairingResult> MergeParts(const std::vector<Part>& parts, const std::vector<std::string>& files);

// The command that computes shard `shard` of the job of `part` into a file
// named like `file` (the part of another shard).
std::string ShardCommand(const Part& part, Shard shard, const std::string& file);

}  // namespace talvanor::wartool
