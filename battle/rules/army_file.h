// The army file (*.war): 800 cell codes at a stride of 17 bytes, the author's
// name and the army's record, all 32-bit little-endian IEEE singles.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvanor {

inline constexpr int kArmyRows = 20;
inline constexpr int kArmyColumns = 40;
inline constexpr int kArmyCells = kArmyRows * kArmyColumns;
inline constexpr int64_t kCellStride = 17;
inline constexpr int64_t kAuthorOffset = 13617;  // 17 x 801: one slot after the last cell is skipped
inline constexpr int kAuthorLength = 21;
inline constexpr int64_t kWinsOffset = 14017;
inline constexpr int64_t kLossesOffset = 14217;
inline constexpr int64_t kArmyFileLength = 14221;
// The largest army file read: the designer's bytes after the record are kept
// (a few hundred at most), and a file far larger is no army.
inline constexpr int64_t kMaxArmyFileBytes = 64 * 1024;

// Army cell k = 40 (a - 1) + (b - 1) for army row a (1 = home row, 20 = front
// row) and army column b, in the army's own frame.
inline int ArmyCellIndex(int row, int column) { return kArmyColumns * (row - 1) + (column - 1); }

struct ArmyFile {
  std::array<float, kArmyCells> cells{};
  std::string author = std::string(kAuthorLength, ' ');
  float wins = 0;
  float losses = 0;
  // The whole file as read, so that saving keeps the designer's bytes between
  // the fields; empty for a new army.
  std::vector<uint8_t> raw;

  // Reads the fields from `bytes`; a field beyond the end reads as 0 (codes,
  // record) or blanks (author).
  static ArmyFile FromBytes(const std::vector<uint8_t>& bytes);
  // The file's bytes: `raw` (zero bytes for a new army) grown to the full
  // length, with every field written over it.
  std::vector<uint8_t> ToBytes() const;

  float& cell(int row, int column) { return cells[ArmyCellIndex(row, column)]; }
  float cell(int row, int column) const { return cells[ArmyCellIndex(row, column)]; }
};

// "" for an army with exactly one key piece (kind 9), the designer's rule for
// an army that can fight; otherwise what is wrong, ending with "`who` needs
// exactly one" ("the evolver needs exactly one").
std::string KeyPieceProblem(const ArmyFile& army, std::string_view who);

}  // namespace talvanor
