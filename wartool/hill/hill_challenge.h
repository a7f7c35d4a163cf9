// What a challenge decides: which pairings still have to be played, the
// standings of the hill's armies (the same as wartool rank on them), and
// the hill after the challenger is placed or refused.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "battle/rules/army_file.h"
#include "wartool/hill/hill_state.h"
#include "wartool/hill/pairing_store.h"
#include "wartool/scoring/ranking.h"

namespace talvanor::wartool {

// An army of the hill (or its challenger) with its cells.
struct Contender {
  HillArmy army;
  ArmyFile file;
};

// Why `challenger` may not challenge this hill (it cannot fight, or it is
// on the hill or retired under any name); empty when it may.
std::string ChallengeProblem(const HillState& hill, const ArmyFile& challenger);

// Every ordered pairing of the contenders whose result is not kept yet.
std::vector<Pairing> MissingPairings(const std::vector<Contender>& contenders, const PairingStore& store);

// The ranking of the armies from the kept results (every pairing must be
// kept; fewer than two armies have no ranking), the armies taken in order of
// their file names, as wartool rank reads a folder, so that the figures are
// the same to the last bit: Ranking::armies()[i] is ByName(armies)[i].
std::vector<HillArmy> ByName(std::vector<HillArmy> armies);
std::optional<Ranking> RankContenders(const std::vector<HillArmy>& armies, const PairingStore& store,
                                      int states);

// The hill after `challenger` (its name free on the hill) has fought every
// member: ranked with them, the lowest pushed off while the hill holds more
// than its size, the standings taken again without them, every surviving
// member one challenge older. `members` are the hill's members with their
// cells; every pairing must be kept in `store`.
HillState PlaceChallenger(const HillState& hill, const std::vector<Contender>& members, const Contender& challenger,
                          const PairingStore& store, const std::string& time);

// The hill with a refused challenge in its history.
HillState RefuseChallenger(const HillState& hill, const HillArmy& challenger, const std::string& reason,
                           const std::string& time);

}  // namespace talvanor::wartool
