// An army's half-field as the designer shows it, home row at the top: army
// row 1, column 1 is the 10 x 10 pixel cell whose top-left corner is (x, y);
// light green when empty, a piece's sprite otherwise. The designer and
// wartool's pictures of armies draw it alike.
#pragma once

#include "battle/rules/army_file.h"
#include "platform/machine.h"
#include "screenkit/pictures.h"

namespace talvanor {

inline constexpr int kHalfFieldCell = 10;

// Without `sprites` each kind is a box of a colour of its own.
void DrawArmyCell(Machine& m, const Sprites* sprites, int x, int y, float code);
void DrawHalfField(Machine& m, const Sprites* sprites, const ArmyFile& army, int x, int y);

}  // namespace talvanor
