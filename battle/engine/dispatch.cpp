// Piece dispatch: the codes that take a turn, tested one by one against the
// cell as it stands at each test.
#include "battle/engine/engine.h"
#include "battle/engine/field_drawing.h"

namespace talvanor {
namespace {

// Codes 1-18 and 51-68 take turns, except the mines and barriers; any other
// value an army file may hold (fractions, NaN, out of range) never acts.
bool TakesTurn(float code) {
  if (!(code >= 1 && code <= 68)) return false;
  const int whole = static_cast<int>(code);
  if (whole != code || (whole > 18 && whole < 51)) return false;
  return whole != 7 && whole != 8 && whole != 57 && whole != 58;
}

}  // namespace

// The codes are tested one by one against the cell as it stands at each test;
// a turn leaves its start cell as it was or empty, so an unchanged cell matches
// no later code and the first match is the only turn: one test does the same.
void DispatchCell(Vostrel& v) {
  BattleState& b = v.battle;
  const FieldCell start = b.current;
  const float code = b.cell(static_cast<int>(start.x), static_cast<int>(start.y));
  PlotFieldOrigin(v);
  if (!TakesTurn(code)) return;
  b.piece_kind = code;
  b.current = start;
  TakeTurn(v);
}

}  // namespace talvanor
