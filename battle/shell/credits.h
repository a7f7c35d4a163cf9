// The credits text screen shown before the title menu.
#pragma once

#include "battle/shell/vostrel.h"

namespace talvanor {

// Prints the credits from text column 30 and waits 3 seconds; a key pressed
// meanwhile ends the wait and stays in the keyboard buffer.
void ShowCredits(Vostrel& v);

}  // namespace talvanor
