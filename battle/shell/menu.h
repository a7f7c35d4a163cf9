// The way into the game without command-line words: credits, title screen,
// main menu and the battle chosen from the army files.
#pragma once

#include "battle/shell/vostrel.h"

namespace talvanor {

// Sets the menu's start state, shows the credits and the menu, and runs the
// battle chosen there. Never returns: the program ends, is replaced, or the
// battle's end restarts it.
[[noreturn]] void RunMenuPath(Vostrel& v);

}  // namespace talvanor
