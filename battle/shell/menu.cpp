// Stand-in until the credits, title screen and main menu arrive.
#include "battle/shell/menu.h"

namespace talvanor {

void RunMenuPath(Vostrel& v) { v.m.EndProgram(0); }

}  // namespace talvanor
