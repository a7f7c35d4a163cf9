// The army being designed: its half-field in the army's own frame (row 1 the
// home row), the edits the designer offers, and the figures it shows.
#pragma once

#include <array>

#include "battle/rules/army_file.h"
#include "battle/rules/piece_kinds.h"

namespace talvanor {

struct ArmyStatistics {
  std::array<int, kPieceKinds + 1> per_kind{};  // per_kind[k] for kind k; [0] unused
  int pieces = 0;                               // cells holding a kind 1-18
  int total_value = 0;                          // the points the enemy could score by capturing them all
  int key_pieces() const { return per_kind[kKeyPieceKind]; }
};

// A whole-number cell code 1-18, or 0 for anything else (empty or unknown).
int KindInCell(float code);

ArmyStatistics CountArmy(const ArmyFile& army);

// The edits; rows 1-20, columns 1-40, kind 0 erases.
void PlaceKind(ArmyFile& army, int row, int column, int kind);
void FillRow(ArmyFile& army, int row, int kind);
// Exchanges left and right: column b takes what column 41 - b held.
void MirrorArmy(ArmyFile& army);

}  // namespace talvanor
