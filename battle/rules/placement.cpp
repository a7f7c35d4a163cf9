#include <bit>

#include "battle/rules/battle.h"

namespace talvanor {

void PlaceArmies(BattleState& battle, const ArmyFile& south, const ArmyFile& north) {
  for (int a = 1; a <= kArmyRows; ++a) {
    for (int b = 1; b <= kArmyColumns; ++b) {
      battle.cell(b, a) = north.cell(a, b);
      // The south army's home row is row 40, and its left is the north's right.
      float code = south.cell(a, b) + 50;
      if (code == 50) code = 0;
      battle.cell(kFieldSize + 1 - b, kFieldSize + 1 - a) = code;
    }
  }
}

uint64_t CellsHash(std::span<const float> cells) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (float cell : cells) {
    const auto bits = std::bit_cast<uint32_t>(cell);
    for (int i = 0; i < 4; ++i) {
      hash ^= (bits >> (8 * i)) & 0xFF;
      hash *= 0x100000001b3ull;
    }
  }
  return hash;
}

}  // namespace talvanor
