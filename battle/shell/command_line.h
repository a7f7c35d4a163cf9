// The command line of the battle program:
//   vostrel <south.war> <north.war> (speed) (mode) (quorn)
#pragma once

#include <string_view>

#include "battle/shell/vostrel.h"

namespace talvanor {

// Splits `tail` at blanks and tabs into words 1..maximum of `words` (appended
// to what the slots hold); `count` is the number of words stored.
void SplitCommandLine(std::string_view tail, float& count, CommandWords& words, int maximum);

// The command-line start: checks both army files (north first) and goes into
// the battle, or shows the help. Never returns.
[[noreturn]] void StartDirectBattle(Vostrel& v);

// The help screen on the 640 x 350 screen; ends the program after a key.
[[noreturn]] void ShowCommandLineHelp(Vostrel& v);

}  // namespace talvanor
