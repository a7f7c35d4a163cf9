// Which cells of each row hold something, and which of those hold a mine or
// a barrier, as bits (bit x - 1 for column x). The rules keep them as they
// write cells, so that a click finds the cells it hands to dispatch without
// reading the empty ones; a battle whose field was changed from outside
// builds them anew before its next click.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "battle/rules/battle_state.h"

namespace talvanor {

class FieldMasks {
 public:
  bool valid() const { return valid_; }
  void Invalidate() { valid_ = false; }
  void Rebuild(const BattleState& b) {
    for (int y = 1; y <= kFieldSize; ++y) {
      uint64_t occupied = 0;
      uint64_t still = 0;
      for (int x = 1; x <= kFieldSize; ++x) {
        const float cell = b.cell(x, y);
        const uint64_t bit = uint64_t{1} << (x - 1);
        if ((std::bit_cast<uint32_t>(cell) << 1) != 0) occupied |= bit;  // -0 is empty too
        if (cell == kNorthMine || cell == kNorthBarrier || cell == kSouthMine || cell == kSouthBarrier) still |= bit;
      }
      occupied_[y - 1] = occupied;
      still_[y - 1] = still;
    }
    valid_ = true;
  }

  // Cell (x, y) became empty.
  void Emptied(int x, int y) {
    const uint64_t bit = uint64_t{1} << (x - 1);
    occupied_[y - 1] &= ~bit;
    still_[y - 1] &= ~bit;
  }
  // A piece that takes turns came to cell (x, y) (mines and barriers never move).
  void Filled(int x, int y) {
    const uint64_t bit = uint64_t{1} << (x - 1);
    occupied_[y - 1] |= bit;
    still_[y - 1] &= ~bit;
  }

  // The cells of row y a click hands to dispatch: all occupied ones, or only
  // those that can take a turn.
  template <bool kVisitAll>
  uint64_t Row(int y) const {
    return kVisitAll ? occupied_[y - 1] : occupied_[y - 1] & ~still_[y - 1];
  }

 private:
  std::array<uint64_t, kFieldSize> occupied_{};
  std::array<uint64_t, kFieldSize> still_{};
  bool valid_ = false;
};

}  // namespace talvanor
