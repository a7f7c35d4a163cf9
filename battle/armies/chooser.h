// The army file chooser of a battle started from the menu: every army file of
// the folder in a grid, a cursor moved with the arrow keys, S and N to take
// the south and north army, Esc or Enter to go on once both are chosen.
#pragma once

#include <string>

#include "battle/shell/vostrel.h"

namespace talvanor {

// Fills `south` and `north` with whole 12-character list entries (trailing
// blanks included) and returns when both name a ".WAR" file. Rewrites
// warlist.dat on every call.
void ChooseArmyFiles(Vostrel& v, std::string& south, std::string& north);

}  // namespace talvanor
