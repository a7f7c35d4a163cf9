// The way into every battle, from the menu or the command line.
#pragma once

#include "battle/shell/vostrel.h"

namespace talvanor {

// "Please Wait..." (display modes 1 and 2) or the battle picture, and an
// empty battlefield.
void PrepareBattleScreen(Vostrel& v);

// Clicks of the battle clock until q or Q; the battle itself ends inside a
// click. Never returns.
[[noreturn]] void RunBattleLoop(Vostrel& v);

}  // namespace talvanor
