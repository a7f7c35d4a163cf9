// Armies of other styles than the player's, for the evolver to start from
// besides the start army: a rush, a wall with gun ports, a gun line, a mine
// field and a homing swarm.
#pragma once

#include <string>
#include <vector>

#include "wartool/evolver/evolver.h"

namespace talvanor::wartool {

// Each holds exactly one key piece and only the 18 kinds; `author` is
// written into every one.
std::vector<ArmyTemplate> EvolveTemplates(const std::string& author);

}  // namespace talvanor::wartool
