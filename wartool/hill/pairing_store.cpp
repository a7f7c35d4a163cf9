#include "wartool/hill/pairing_store.h"

#include <system_error>

#include "platform/bounded_file.h"
#include "wartool/armies/army_inputs.h"
#include "wartool/scoring/shard_parts.h"

namespace talvanor::wartool {

namespace fs = std::filesystem;

namespace {
constexpr size_t kMaxResultBytes = 4096;
}  // namespace

PairingStore::PairingStore(fs::path folder, int rules_version, int states)
    : folder_(std::move(folder) / ("rules-" + std::to_string(rules_version) + "-states-" + std::to_string(states))),
      states_(states) {}

fs::path PairingStore::FileOf(uint64_t south, uint64_t north) const {
  return folder_ / (Hex(south) + "-" + Hex(north) + ".json");
}

std::optional<PairingResult> PairingStore::Find(uint64_t south, uint64_t north) const {
  // A result is five endings of three numbers; anything that cannot be one
  // (missing, damaged, a pipe, a huge file) is played again.
  try {
    return ParseTally(Json::parse(ReadBoundedFile(FileOf(south, north), kMaxResultBytes, "a pairing's result")),
                      states_);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void PairingStore::Keep(uint64_t south, uint64_t north, const PairingResult& result) const {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) throw OutputError(folder_.string() + ": cannot make the folder: " + ec.message());
  WriteWholeFile(FileOf(south, north), TallyJson(result).dump() + "\n");
}

}  // namespace talvanor::wartool
