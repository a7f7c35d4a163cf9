// The way into every battle, from the menu or the command line.
#pragma once

#include "battle/shell/vostrel.h"

namespace talvanor {

// "Please Wait..." (display modes 1 and 2) or the battle picture, and an
// empty battlefield.
void PrepareBattleScreen(Vostrel& v);

// One click of the battle as the program shows it: the rules' click with
// the field drawn as it goes, then the status and the trace line. When the
// battle ends in the click the ending follows (it never returns); Esc ends
// the program.
void RunClick(Vostrel& v);

// Clicks of the battle clock until q or Q; the battle itself ends inside a
// click. Never returns.
[[noreturn]] void RunBattleLoop(Vostrel& v);

}  // namespace talvanor
