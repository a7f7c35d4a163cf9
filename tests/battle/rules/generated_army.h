// Army files for tests, made in memory.
#pragma once

#include <string>

#include "battle/rules/army_file.h"

namespace talvanor::testing {

// A varied valid army: every kind, the key piece on the home row.
inline ArmyFile GeneratedArmy(int variant) {
  ArmyFile army;
  for (int row = 1; row <= kArmyRows; ++row) {
    for (int column = 1; column <= kArmyColumns; ++column) {
      int n = (row * 7 + column * 3 + variant * 5) % 41;
      army.cell(row, column) = (row > 12 && n < 18 && n + 1 != 9) ? static_cast<float>(n + 1) : 0;
    }
  }
  army.cell(1, 20 + variant % 5) = 9;
  army.author = "GENERATED " + std::to_string(variant) + std::string(20, ' ');
  army.author.resize(kAuthorLength);
  return army;
}

}  // namespace talvanor::testing
