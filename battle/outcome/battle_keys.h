// The keys read during a battle: Esc ends the program, Tab hides the battle
// behind a cover screen until a key is pressed, S switches to stealth mode.
#pragma once

#include "battle/shell/vostrel.h"

namespace talvanor {

// Called before every attempted step of a piece. Never touches the battlefield.
// False after Esc: the battle program is to end at once, with no report,
// record or results file.
bool PollBattleKeys(Vostrel& v);

// The cover screen: the four screen quarters are saved, a harmless-looking
// text screen waits for a key, and the quarters are put back.
void ShowCoverScreen(Vostrel& v);

}  // namespace talvanor
