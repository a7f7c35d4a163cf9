// Small armies whose battles mostly end in the first clicks, so that every
// battle of a pairing can be played in a test: the key pieces stand on the
// front rows, face to face or nearly, with a few pieces beside them.
#pragma once

#include <string>
#include <vector>

#include "battle/rules/army_file.h"

namespace talvanor::scoring::testing {

struct Placed {
  int row;  // army row, 20 = front row
  int column;
  float code;
};

inline ArmyFile FixtureArmy(const std::string& author, const std::vector<Placed>& pieces) {
  ArmyFile army;
  for (const Placed& p : pieces) army.cell(p.row, p.column) = p.code;
  army.author = author.substr(0, kAuthorLength) + std::string(kAuthorLength - std::min<size_t>(author.size(), kAuthorLength), ' ');
  return army;
}

// North's key piece at column 20 of its front row faces south's at column 21
// (turned through 180 degrees, south's column 21 is the field's column 20).
inline ArmyFile DuelNorth() { return FixtureArmy("North duel", {{20, 20, 9}, {20, 5, 11}, {19, 30, 17}, {18, 10, 1}}); }
inline ArmyFile DuelSouth() { return FixtureArmy("South duel", {{20, 21, 9}, {20, 3, 11}, {19, 12, 13}, {17, 33, 5}}); }
// The key pieces a few columns apart, with homing and self-destroying guards.
inline ArmyFile RushNorth() { return FixtureArmy("North rush", {{20, 20, 9}, {20, 19, 18}, {20, 21, 3}}); }

}  // namespace talvanor::scoring::testing

// wartool's tests build their armies from the same fixtures.
namespace talvanor::wartool::testing {
using scoring::testing::DuelNorth;
using scoring::testing::DuelSouth;
using scoring::testing::FixtureArmy;
using scoring::testing::Placed;
using scoring::testing::RushNorth;
}  // namespace talvanor::wartool::testing
