// Piece dispatch: the codes that take a turn, tested one by one against the
// cell as it stands at each test.
#include "battle/engine/engine.h"
#include "battle/engine/field_drawing.h"

namespace talvanor {
namespace {

constexpr bool TakesTurn(int code) { return code != 7 && code != 8 && code != 57 && code != 58; }

constexpr std::array<float, 32> kActingCodes = [] {
  std::array<float, 32> codes{};
  size_t n = 0;
  for (int side = 0; side <= 50; side += 50) {
    for (int kind = 1; kind <= 18; ++kind) {
      if (TakesTurn(side + kind)) codes[n++] = static_cast<float>(side + kind);
    }
  }
  return codes;
}();

}  // namespace

void DispatchCell(Vostrel& v) {
  BattleState& b = v.battle;
  FieldCell start = b.current;
  int x = static_cast<int>(start.x);
  int y = static_cast<int>(start.y);
  PlotFieldOrigin(v);
  // Only the first matching test can act: a turn leaves its start cell as it
  // was or empty, and an unchanged cell matches no later code.
  for (float code : kActingCodes) {
    if (b.cell(x, y) != code) continue;
    b.piece_kind = code;
    b.current = start;
    TakeTurn(v);
  }
}

}  // namespace talvanor
