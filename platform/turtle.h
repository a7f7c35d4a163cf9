// The turtle-graphics command language: pen moves, colour, scale and fill.
#pragma once

#include <string_view>

#include "platform/screen.h"

namespace talvanor {

// Interprets `commands` from the screen's pen position; throws DosError
// ("Illegal function call") on an unknown letter, a missing required number or
// a number of more than 5 digits.
void RunTurtle(Screen& screen, std::string_view commands);

}  // namespace talvanor
