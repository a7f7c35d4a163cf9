/*
 * Counts and edits an army's half-field of float cell codes. KindInCell reads a cell as a piece
 * kind, CountArmy tallies kinds and capture value through it, and the edits write kind numbers
 * into cells.
 */
#include "designer/army_editing.h"

#include <utility>

namespace talvanor {

int KindInCell(float code) {
  for (int kind = 1; kind <= kPieceKinds; ++kind) {
    // Exact float equality: 3.0 gives kind 3, while 2.5, a negative code or a NaN matches no kind
    // and gives 0.
    if (code == static_cast<float>(kind)) return kind;
  }
  return 0;
}

ArmyStatistics CountArmy(const ArmyFile& army) {
  ArmyStatistics stats;
  for (float code : army.cells) {
    const int kind = KindInCell(code);
    if (kind == 0) continue;
    ++stats.per_kind[kind];
    ++stats.pieces;
    stats.total_value += CaptureValue(kind);
  }
  return stats;
}

void PlaceKind(ArmyFile& army, int row, int column, int kind) { army.cell(row, column) = static_cast<float>(kind); }

void FillRow(ArmyFile& army, int row, int kind) {
  for (int column = 1; column <= kArmyColumns; ++column) PlaceKind(army, row, column, kind);
}

void MirrorArmy(ArmyFile& army) {
  for (int row = 1; row <= kArmyRows; ++row) {
    // Stopping at half the width swaps each pair once; going the full width would swap every pair
    // back.
    for (int column = 1; column <= kArmyColumns / 2; ++column) {
      std::swap(army.cell(row, column), army.cell(row, kArmyColumns + 1 - column));
    }
  }
}

}  // namespace talvanor
