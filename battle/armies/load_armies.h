// Placing the two armies on the battlefield at the start of every battle.
#pragma once

#include "battle/shell/vostrel.h"

namespace talvanor {

// Reads the north army file into rows 1-20 and the south army file, turned
// through 180 degrees and with 50 added to every code, into rows 21-40; draws
// the cells and shows names, authors and records as the display mode asks.
void LoadArmies(Vostrel& v);

}  // namespace talvanor
