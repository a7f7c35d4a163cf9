#include <limits>

#include "battle/rules/battle.h"
#include <gtest/gtest.h>

namespace talvanor {
namespace {

TEST(PlaceArmiesTest, NorthKeepsItsFrameAndSouthIsTurnedAndRaisedBy50) {
  ArmyFile army;
  army.cell(1, 1) = 5;
  army.cell(1, 2) = 19;     // no such kind: kept
  army.cell(2, 1) = -50;    // south: -50 + 50 is an empty cell
  army.cell(2, 2) = 1e-7f;  // south: rounds to exactly 50, an empty cell
  army.cell(20, 40) = 9;
  army.cell(3, 3) = std::numeric_limits<float>::infinity();
  BattleState field;
  field.cells.fill(33);
  PlaceArmies(field, army, army);
  EXPECT_EQ(field.cell(1, 1), 5);
  EXPECT_EQ(field.cell(2, 1), 19);
  EXPECT_EQ(field.cell(1, 2), -50);
  EXPECT_EQ(field.cell(40, 20), 9);
  EXPECT_EQ(field.cell(40, 40), 55);
  EXPECT_EQ(field.cell(39, 40), 69);
  EXPECT_EQ(field.cell(40, 39), 0);
  EXPECT_EQ(field.cell(39, 39), 0);
  EXPECT_EQ(field.cell(1, 21), 59);
  EXPECT_EQ(field.cell(38, 38), std::numeric_limits<float>::infinity());
  EXPECT_EQ(field.cell(20, 30), 0) << "every cell is written";
}

}  // namespace
}  // namespace talvanor
