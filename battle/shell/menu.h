// The way into the game without command-line words: credits, title screen,
// main menu and the battle chosen from the army files.
#pragma once

#include "battle/shell/vostrel.h"

namespace talvanor {

[[noreturn]] void RunMenuPath(Vostrel& v);

}  // namespace talvanor
