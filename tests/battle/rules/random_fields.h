// Fields for whole-battle tests, drawn from a seeded generator.
#pragma once

#include <iterator>
#include <limits>
#include <random>

#include "battle/rules/battle_state.h"
#include "battle/rules/piece_kinds.h"

namespace talvanor::testing {

// Whether a field may hold codes that only damaged army files hold (NaN,
// fractions, 19-50, ...); without them such a cell is left empty, the field
// otherwise the same.
enum class DamagedCodes { kSome, kNone };

// A crowded field of every code, mines and barriers in plenty, both armies'
// pieces mixed; with key pieces the battle ends soon, without them it runs
// to the time limit.
inline BattleState CrowdedField(std::mt19937& random, bool with_keys, DamagedCodes damaged = DamagedCodes::kSome) {
  const float odd[] = {std::numeric_limits<float>::quiet_NaN(), -0.0f, 19, 50, 0.5f, -7, 1e9f, 69};
  BattleState field;
  for (float& cell : field.cells) {
    const int pick = static_cast<int>(random() % 100);
    if (pick < 45) {
      cell = 0;
    } else if (pick < 60) {
      const float still[] = {kNorthMine, kNorthBarrier, kSouthMine, kSouthBarrier};
      cell = still[random() % 4];
    } else if (pick < 62) {
      cell = odd[random() % 8];
      if (damaged == DamagedCodes::kNone) cell = 0;
    } else {
      int kind = 1 + static_cast<int>(random() % kPieceKinds);
      if (kind == kKeyPieceKind) kind = 11;
      cell = static_cast<float>(kind + static_cast<int>(random() % 2) * kSouthCodeOffset);
    }
  }
  if (with_keys) {
    field.cell(20, 1) = kNorthKey;
    field.cell(21, kFieldSize) = kSouthKey;
  }
  return field;
}

// Both armies packed in solid blocks of melee, homing, gun and bomb pieces,
// mines and barriers, and (unless asked not to) codes only damaged files
// hold: most pieces are hemmed in by their own army, at the field's edges too.
inline BattleState PackedField(std::mt19937& random, DamagedCodes damaged = DamagedCodes::kSome) {
  const float odd[] = {std::numeric_limits<float>::quiet_NaN(), 0.5f, -7, 50.5f, 1e9f};
  const int kinds[] = {3, 4, 11, 13, 14, 15, 17, 17, 17, 18, 1, 6, kMineKind, kBarrierKind};
  BattleState field;
  for (int y = 1; y <= kFieldSize; ++y) {
    if (y > 9 && y < 32) continue;
    for (int x = 1; x <= kFieldSize; ++x) {
      const int kind = kinds[random() % std::size(kinds)];
      field.cell(x, y) = static_cast<float>(kind + (y >= 32 ? kSouthCodeOffset : 0));
      if (random() % 60 == 0) {
        const float value = odd[random() % std::size(odd)];
        if (damaged == DamagedCodes::kSome) field.cell(x, y) = value;
      }
    }
  }
  field.cell(20, 1) = kNorthKey;
  field.cell(21, kFieldSize) = kSouthKey;
  return field;
}

}  // namespace talvanor::testing
