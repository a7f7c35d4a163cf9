// The battle engine: one click of the battle clock and everything a piece
// does on its turn. The army file names travel in the Vostrel object to the
// battle endings, which are called from deep inside a click and never return.
#pragma once

#include "battle/shell/vostrel.h"

namespace talvanor {

// One scan of all 1600 cells, the status display and the time limit.
void RunClick(Vostrel& v);
// Hands the piece in the current cell to TakeTurn (never mines or barriers).
void DispatchCell(Vostrel& v);
// The acting piece's turn: counter, homing, action, goal row, self-destruction.
void TakeTurn(Vostrel& v);
// The attempted step into the destination cell: close combat and the move.
void ResolveStep(Vostrel& v);
// A shell straight forward along the shooter's column.
void FireShell(Vostrel& v);
// The piece in the start cell blows itself up with its two row neighbours.
void SelfDestruct(Vostrel& v);

}  // namespace talvanor
