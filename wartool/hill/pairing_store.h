// The results of a hill's pairings, kept in its folder one file per ordered
// pairing and keyed by what decides them: the two armies' cells, the rules'
// version and the start states played. A result is found again whatever the
// armies are called, and a new version of the rules finds none of the old.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "wartool/scoring/scoring_library.h"

namespace talvanor::wartool {

class PairingStore {
 public:
  // `folder`: the hill's pairings/ folder.
  PairingStore(std::filesystem::path folder, int rules_version, int states);

  // The kept result of `south` (cells hash) against `north`; nullopt when
  // none is kept or the file is damaged (it is then played again).
  std::optional<PairingResult> Find(uint64_t south, uint64_t north) const;
  // Written whole; throws OutputError.
  void Keep(uint64_t south, uint64_t north, const PairingResult& result) const;

 private:
  std::filesystem::path FileOf(uint64_t south, uint64_t north) const;

  std::filesystem::path folder_;
  int states_;
};

}  // namespace talvanor::wartool
