// The 42 small pictures of the game: 36 pieces, the shells, the hit flash,
// the wreck mark, the row marker and the spare image grf000.
#pragma once

#include <vector>

#include "tools/grfgen/painter.h"

namespace talvanor::grfgen {

inline constexpr int kSpriteSize = 10;

// The file numbers of all sprites: 0, 1-18, 51-68, 100-104.
std::vector<int> SpriteNumbers();

// Draws sprite `number` with its top-left corner at (x, y), 10 x 10 pixels.
// North pieces face down the screen, south pieces up.
void DrawSprite(Painter& p, int x, int y, int number);

}  // namespace talvanor::grfgen
