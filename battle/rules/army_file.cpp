/*
 * Converts army files between raw bytes and ArmyFile fields. FromBytes keeps the whole input in
 * `raw` and decodes the cells, author, wins and losses from their offsets with FloatAt. ToBytes
 * starts from `raw` and writes each field back with PutFloat, so bytes between the fields survive
 * a read and save. KeyPieceProblem checks the decoded cells.
 */
#include "battle/rules/army_file.h"

#include <algorithm>
#include <bit>

#include "battle/rules/piece_kinds.h"

namespace talvanor {
namespace {

// A little-endian single at `offset`; bytes beyond the end count as zero.
float FloatAt(const std::vector<uint8_t>& bytes, int64_t offset) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    const auto at = static_cast<size_t>(offset + i);
    // A short file reads as zero high bytes: with 14219 bytes, losses at 14217 takes two real
    // bytes and two zeros.
    if (at < bytes.size()) bits |= uint32_t{bytes[at]} << (8 * i);
  }
  return std::bit_cast<float>(bits);
}

void PutFloat(std::vector<uint8_t>& bytes, int64_t offset, float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  // No bounds check: callers keep offset + 4 within the vector, which ToBytes does by first
  // growing it to kArmyFileLength.
  for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(offset + i)] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace

ArmyFile ArmyFile::FromBytes(const std::vector<uint8_t>& bytes) {
  ArmyFile army;
  army.raw = bytes;
  for (int k = 0; k < kArmyCells; ++k) army.cells[k] = FloatAt(bytes, kCellStride * k);
  for (int i = 0; i < kAuthorLength; ++i) {
    const auto at = static_cast<size_t>(kAuthorOffset + i);
    // Author bytes past the end leave the default blanks.
    if (at < bytes.size()) army.author[i] = static_cast<char>(bytes[at]);
  }
  army.wins = FloatAt(bytes, kWinsOffset);
  army.losses = FloatAt(bytes, kLossesOffset);
  return army;
}

std::vector<uint8_t> ArmyFile::ToBytes() const {
  std::vector<uint8_t> bytes = raw;
  // A longer `raw` is kept whole; only a shorter one is grown with zeros.
  if (bytes.size() < static_cast<size_t>(kArmyFileLength)) bytes.resize(kArmyFileLength, 0);
  for (int k = 0; k < kArmyCells; ++k) PutFloat(bytes, kCellStride * k, cells[k]);
  // The name field is exactly 21 bytes: a shorter name is padded with blanks.
  for (int i = 0; i < kAuthorLength; ++i) {
    const char c = i < static_cast<int>(author.size()) ? author[i] : ' ';
    bytes[static_cast<size_t>(kAuthorOffset + i)] = static_cast<uint8_t>(c);
  }
  PutFloat(bytes, kWinsOffset, wins);
  PutFloat(bytes, kLossesOffset, losses);
  return bytes;
}

std::string KeyPieceProblem(const ArmyFile& army, std::string_view who) {
  // Codes must equal the key kind exactly: a cell holding 9.5 is no key piece, and two cells of 9
  // give "the army has 2 key pieces".
  const auto keys = std::count(army.cells.begin(), army.cells.end(), static_cast<float>(kKeyPieceKind));
  if (keys == 1) return "";
  const std::string needs = "; " + std::string(who) + " needs exactly one";
  if (keys == 0) return "the army has no key piece (kind 9)" + needs;
  return "the army has " + std::to_string(keys) + " key pieces (kind 9)" + needs;
}

}  // namespace talvanor
