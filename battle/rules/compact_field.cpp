/*
 * Builds the compact field from a placed battle: it frames the field in off-field ids, turns each
 * piece code into its id, and sets each turn-taking piece's bit in its row's mover mask.
 */
#include "battle/rules/compact_field.h"

#include "battle/rules/engine.h"

namespace talvanor {

std::optional<CompactField> CompactField::Of(const BattleState& placed) {
  CompactField field;
  field.cells_.fill(CellId{kOffFieldId});
  for (int y = 1; y <= kFieldSize; ++y) {
    for (int x = 1; x <= kFieldSize; ++x) {
      const float value = placed.cell(x, y);
      int id = kEmptyId;
      if (value != 0) {  // -0 is empty too
        const int code = PieceCode(value);
        // One value that is no piece code gives up the whole field, so such a battle is played by
        // Battle.
        if (code == 0) return std::nullopt;
        id = IdOf(KindNumber(code), code < kSouthCodeOffset);
        if (TakesTurns(KindNumber(code))) field.movers(y) |= uint64_t{1} << x;
      }
      field.at(CompactIndex(x, y)) = CellId(id);
    }
  }
  return field;
}

}  // namespace talvanor
