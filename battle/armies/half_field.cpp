#include "battle/armies/half_field.h"

#include "battle/rules/engine.h"

namespace talvanor {
namespace {

constexpr int kCell = kHalfFieldCell;

// Without sprite files each kind gets a colour of its own.
int StandInColour(int kind) { return kind % 15 + 1; }

}  // namespace

void DrawArmyCell(Machine& m, const Sprites* sprites, int x, int y, float code) {
  // A whole kind 1-18 in the army's own frame; anything else is no piece.
  const int piece = PieceCode(code);
  const int kind = piece <= kPieceKinds ? piece : 0;
  if (code == 0) {
    m.screen.DrawBox(At(x, y), Step(kCell - 1, kCell - 1), kLightGreen, true);
  } else if (kind == 0) {
    m.screen.DrawBox(At(x, y), Step(kCell - 1, kCell - 1), kRed, true);  // a code no kind has
  } else if (sprites != nullptr) {
    m.screen.PutImage(At(x, y), *sprites->Piece(code), PutAction::kCopy);
  } else {
    m.screen.DrawBox(At(x, y), Step(kCell - 1, kCell - 1), StandInColour(kind), true);
  }
}

void DrawHalfField(Machine& m, const Sprites* sprites, const ArmyFile& army, int x, int y) {
  for (int row = 1; row <= kArmyRows; ++row) {
    for (int column = 1; column <= kArmyColumns; ++column) {
      DrawArmyCell(m, sprites, x + kCell * (column - 1), y + kCell * (row - 1), army.cell(row, column));
    }
  }
}

}  // namespace talvanor
