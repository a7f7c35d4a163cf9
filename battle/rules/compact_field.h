// The field of a headless battle as one byte a cell, for playing many
// battles of one pairing: each piece code becomes a small number (its id),
// the field is framed by off-field cells so that a step or a shell never
// asks where the edge is, and a mask of each row says which cells hold a
// piece that takes turns.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "battle/rules/battle_state.h"
#include "battle/rules/piece_kinds.h"

namespace talvanor {

// A cell's content: 0 empty, 1-18 the north army's kinds, 19-36 the south
// army's, 37 outside the field. Not a character type, so that writing a cell
// cannot be taken to change any other variable of the battle.
enum class CellId : uint8_t {};

inline constexpr int kEmptyId = 0;
inline constexpr int kOffFieldId = 2 * kPieceKinds + 1;
inline constexpr int kCellIds = kOffFieldId + 1;

constexpr bool IsNorthId(int id) { return id <= kPieceKinds; }
constexpr int KindOfId(int id) { return IsNorthId(id) ? id : id - kPieceKinds; }
constexpr int IdOf(int kind, bool north) { return north ? kind : kind + kPieceKinds; }
// The cell code of an id on the field (0-36).
constexpr float CodeOfId(int id) {
  return id == kEmptyId ? 0.0f : static_cast<float>(IsNorthId(id) ? id : id - kPieceKinds + kSouthCodeOffset);
}

// Rows of 64 cells: column x of row y at (y + 9) x 64 + x, with the columns
// 0 and 41-63 and ten rows above and below the field off it, as far as the
// longest shot flies.
inline constexpr int kCompactRowBits = 6;
inline constexpr int kCompactStride = 1 << kCompactRowBits;
inline constexpr int kCompactMargin = 10;
inline constexpr int kCompactRows = kFieldSize + 2 * kCompactMargin;
inline constexpr int kCompactCells = kCompactRows * kCompactStride;

constexpr int CompactIndex(int x, int y) { return (y + kCompactMargin - 1) * kCompactStride + x; }
constexpr int ColumnOf(int index) { return index & (kCompactStride - 1); }
constexpr int RowOf(int index) { return (index >> kCompactRowBits) - (kCompactMargin - 1); }

class CompactField {
 public:
  // The field as placed, or nothing when a cell holds a value that is no
  // piece code (only damaged army files give one): such a battle is played
  // by Battle.
  static std::optional<CompactField> Of(const BattleState& placed);

  CellId& at(int index) { return cells_[static_cast<size_t>(index)]; }
  CellId at(int index) const { return cells_[static_cast<size_t>(index)]; }
  // Bit x of row y (1-40): the cell holds a piece that takes turns.
  uint64_t& movers(int y) { return movers_[static_cast<size_t>(y)]; }
  uint64_t movers(int y) const { return movers_[static_cast<size_t>(y)]; }

 private:
  CompactField() = default;

  std::array<CellId, kCompactCells> cells_;
  std::array<uint64_t, kFieldSize + 2> movers_{};
};

}  // namespace talvanor
