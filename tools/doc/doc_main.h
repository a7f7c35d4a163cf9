// The documentation viewer program (doc.exe): the player's guide from the
// doc/ folder of the current directory.
#pragma once

#include "platform/machine.h"

namespace talvanor {

// Returns when the player presses Esc; the program then ends normally.
void DocMain(Machine& m);

}  // namespace talvanor
