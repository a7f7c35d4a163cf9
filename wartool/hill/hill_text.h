// A hill as text on a terminal: the standings, what a challenge did, and the
// progress line of a challenge.
#pragma once

#include <cstdint>
#include <string>

#include "wartool/hill/hill_state.h"

namespace talvanor::wartool {

std::string StandingsText(const HillState& hill);

// "cannon.war placed 2 of 5 (1.204 points per battle); pushed off: old.war".
std::string ChallengeSummary(const HillState& hill, const HillChallenge& challenge);

// "pairing 3 of 8  [###...]  35%  ...  12345 battles/s  1:05 left".
std::string PairingProgressText(size_t pairing, size_t pairings, uint64_t done, uint64_t total, double elapsed_s);

}  // namespace talvanor::wartool
