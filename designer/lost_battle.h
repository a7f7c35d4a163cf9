// A battle the army loses, played in the battle program's own window: the
// battle program runs as a child on copies of both armies in a scratch
// folder, so the army being designed and every army file stay as they were.
#pragma once

#include <string>

#include "platform/machine.h"
#include "battle/rules/army_file.h"
#include "designer/coach.h"

namespace talvanor {

// The battle program's speed delay ("FAST CPU").
inline constexpr float kLostBattleSpeed = 2500;

// Plays `battle` with `army` (its file name `army_name`, empty for a new
// army) and waits for the battle program to end. Gives a line for the
// player: what was played, or why it could not be.
std::string PlayLostBattle(Machine& m, const ArmyFile& army, const std::string& army_name, const LostBattle& battle);

}  // namespace talvanor
