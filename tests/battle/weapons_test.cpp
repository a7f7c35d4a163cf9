/*
 * Tests shell fire and self-destruction on the battle fixture's grid. Act places a shooter whose
 * code stays in its cell. FireShell or SelfDestruct then acts on the state v. The checks cover
 * cells, side scores, pixels and results.dat. Codes below 50 oppose codes of 50 and up. Striking
 * key piece 9 or 59 throws ProgramEnded once the winner's file name is written.
 */
#include "battle/engine/engine.h"
#include "tests/battle/battle_fixture.h"

namespace talvanor::testing {
namespace {

// From (10, 10) the shell moves toward higher rows past the own piece and the mine; the barrier on
// row 14 stops it, shielding row 15 and giving north 50.
TEST_F(BattleTest, ShellPassesOwnPiecesAndMinesAndHitsTheFirstOtherEnemy) {
  Act(1, 10, 10, 4);
  cell(10, 11) = 3;   // own piece
  cell(10, 12) = 57;  // enemy mine
  cell(10, 14) = 58;  // enemy barrier: hit
  cell(10, 15) = 61;  // behind the barrier: safe
  FireShell(v);
  EXPECT_EQ(cell(10, 11), 3);
  EXPECT_EQ(cell(10, 12), 57);
  EXPECT_EQ(cell(10, 14), 0);
  EXPECT_EQ(cell(10, 15), 61);
  EXPECT_EQ(v.battle.north_score, 50);
}

TEST_F(BattleTest, ShellRangeDependsOnKindAndStopsAtTheEdge) {
  struct Case {
    float code;
    int y;
    int target_y;
    bool hit;
  };
  // Code 1 reaches ten rows down (35, not 36), code 10 four, code 51 ten rows up, code 55 five up
  // (row 25, not 24).
  const Case cases[] = {
      {1, 25, 35, true},  {1, 25, 36, false}, {10, 20, 24, true}, {10, 20, 25, false},
      {51, 30, 20, true}, {51, 30, 19, false}, {55, 30, 24, false}, {55, 30, 25, true},
      {53, 30, 29, false},
      {1, 35, 40, true},  {66, 3, 1, true},
  };
  for (const Case& c : cases) {
    v.battle.cells.fill(0);
    v.battle.north_score = v.battle.south_score = 0;
    Act(c.code, 7, c.y, 4);
    // Below 50 aims at a 61, the rest at an 11: each target is of the opposing side.
    cell(7, c.target_y) = c.code < 50 ? 61 : 11;
    FireShell(v);
    EXPECT_EQ(cell(7, c.target_y) == 0, c.hit) << c.code << " from row " << c.y << " at row " << c.target_y;
    EXPECT_EQ(cell(7, c.y), c.code) << "the shooter stays";
  }
}

// The throw comes before the key piece is cleared or scored, and the south army is named winner.
TEST_F(BattleTest, ShellOnTheKeyPieceEndsTheBattleBeforeTheCellIsCleared) {
  v.settings.tournament_flag = 1;
  Act(55, 7, 30, 4);
  cell(7, 27) = 9;
  EXPECT_THROW(FireShell(v), ProgramEnded);
  EXPECT_EQ(cell(7, 27), 9);
  EXPECT_EQ(v.battle.south_score, 0);
  EXPECT_EQ(dir_.Read("results.dat"), "SOUTH.WAR\r\n");
}

TEST_F(BattleTest, HitFramesTheShooterInModeZero) {
  v.settings.display_mode = 0;
  Act(1, 10, 10, 4);
  cell(10, 12) = 61;
  FireShell(v);
  // Outline in white around the shooter's cell (200, 125)-(209, 134).
  EXPECT_EQ(machine_->screen.Pixel(200, 125), 15);
  EXPECT_EQ(machine_->screen.Pixel(209, 134), 15);
}

TEST_F(BattleTest, SelfDestructionTakesBothRowNeighbours) {
  Act(6, 20, 40, 5);
  cell(19, 40) = 58;  // enemy barrier
  cell(21, 40) = 3;   // own piece
  cell(20, 39) = 61;  // in front: untouched
  SelfDestruct(v);
  EXPECT_EQ(cell(19, 40), 0);
  EXPECT_EQ(cell(20, 40), 0);
  EXPECT_EQ(cell(21, 40), 0);
  EXPECT_EQ(cell(20, 39), 61);
  EXPECT_EQ(v.battle.north_score, 60);
}

// Key 9 gives the south the win whether the exploding piece is 6 or 56; key 59 gives it to the
// north.
TEST_F(BattleTest, SelfDestructionBesideAKeyPieceDecidesTheBattle) {
  struct Case {
    float code;
    int y;
    float key;
    const char* winner;
  };
  for (Case c : {Case{6, 40, 9, "SOUTH.WAR"}, Case{56, 1, 9, "SOUTH.WAR"}, Case{6, 40, 59, "NORTH.WAR"}}) {
    v.battle.cells.fill(0);
    v.settings.tournament_flag = 1;
    Act(c.code, 20, c.y, 5);
    cell(21, c.y) = c.key;
    EXPECT_THROW(SelfDestruct(v), ProgramEnded);
    EXPECT_EQ(dir_.Read("results.dat"), std::string(c.winner) + "\r\n") << c.code << " beside " << c.key;
  }
}

}  // namespace
}  // namespace talvanor::testing
