/*
 * Checks how LoadArmies fills the field from the NORTH.WAR and SOUTH.WAR files written by each
 * test. The north army's values land transposed and unchanged, and the south army's are turned and
 * raised by 50. A short file reads as empty past its end. Sprites are drawn only in picture mode.
 */
#include <limits>

#include "battle/rules/army_file.h"
#include "battle/armies/load_armies.h"
#include "tests/battle/battle_fixture.h"

namespace talvanor::testing {
namespace {

// As the expectations show, army cell (a, b) lands at north cell (b, a) and at south cell (41 - b,
// 41 - a) plus 50. For example, (1, 2) = 19 gives north (2, 1) = 19 and south (39, 40) = 69.
TEST_F(BattleTest, NorthKeepsItsFrameAndSouthIsTurnedAndRaisedBy50) {
  ArmyFile army;
  army.cell(1, 1) = 5;
  army.cell(1, 2) = 19;     // no such kind: kept, no sprite
  army.cell(2, 1) = -50;    // south: -50 + 50 is an empty cell
  army.cell(20, 40) = 9;
  army.cell(3, 3) = std::numeric_limits<float>::infinity();
  dir_.Write("NORTH.WAR", ArmyBytes(army));
  dir_.Write("SOUTH.WAR", ArmyBytes(army));
  v.battle.state().cells.fill(33);
  LoadArmies(v);
  EXPECT_EQ(cell(1, 1), 5);
  EXPECT_EQ(cell(2, 1), 19);
  EXPECT_EQ(cell(1, 2), -50);
  EXPECT_EQ(cell(40, 20), 9);
  EXPECT_EQ(cell(40, 40), 55);
  EXPECT_EQ(cell(39, 40), 69);
  EXPECT_EQ(cell(40, 39), 0);
  EXPECT_EQ(cell(1, 21), 59);
  EXPECT_EQ(cell(38, 38), std::numeric_limits<float>::infinity());
  EXPECT_EQ(cell(20, 30), 0) << "every cell is written";
}

TEST_F(BattleTest, ShortArmyFileReadsAsEmptyBeyondItsEnd) {
  ArmyFile army;
  army.cell(1, 1) = 11;
  army.cell(10, 1) = 12;
  std::string bytes = ArmyBytes(army);
  // The first 85 bytes hold army cell (1, 1) but not (10, 1), so field cell (1, 10) stays 0.
  dir_.Write("NORTH.WAR", bytes.substr(0, 17 * 5));
  dir_.Write("SOUTH.WAR", bytes.substr(0, 3));
  LoadArmies(v);
  EXPECT_EQ(cell(1, 1), 11);
  EXPECT_EQ(cell(1, 10), 0);
  EXPECT_EQ(cell(40, 40), 0);
  EXPECT_EQ(dir_.Read("SOUTH.WAR").size(), 3u) << "loading writes nothing";
}

TEST_F(BattleTest, ArmiesAreDrawnOnlyInModeZero) {
  ArmyFile army;
  army.cell(1, 1) = 3;
  dir_.Write("NORTH.WAR", ArmyBytes(army));
  dir_.Write("SOUTH.WAR", ArmyBytes(army));
  v.set_mode(DisplayMode::kPictures);
  LoadArmies(v);
  EXPECT_EQ(machine_->screen.Pixel(115, 40), 3) << "the sprite of code 3 at cell (1, 1)";
  EXPECT_EQ(machine_->screen.Pixel(505, 430), 53 % 16) << "the sprite of code 53 at cell (40, 40)";
  EXPECT_EQ(machine_->screen.Pixel(125, 40), 10) << "an empty cell";

  v.set_mode(DisplayMode::kStealth);
  machine_->screen.ClearScreen();
  LoadArmies(v);
  EXPECT_EQ(machine_->screen.Pixel(115, 40), 0);
  EXPECT_EQ(machine_->screen.cursor_row(), 3) << "two stealth lines";
}

}  // namespace
}  // namespace talvanor::testing
