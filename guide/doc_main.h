// The documentation viewer program (doc.exe): the player's guide from the
// manual/ folder of the current directory (the game folder).
#pragma once

#include "platform/machine.h"

namespace talvanor {

// Returns when the player presses Esc; the program then ends normally.
void DocMain(Machine& m);

}  // namespace talvanor
