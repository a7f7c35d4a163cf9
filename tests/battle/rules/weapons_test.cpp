/*
 * Tests the two weapons on an empty field: FireShell from a piece with digit 4, and SelfDestruct.
 * A shell travels away from its side along the column, toward higher y for north and lower y for
 * south. It passes its own pieces and enemy mines, and the first other enemy cell within range is
 * hit, cleared and scored to the shooter. Each empty cell it crosses is shown as a shell event.
 * Hitting a key piece ends the battle before the cell is cleared. Self-destruction clears the
 * piece and both row neighbours, of either army.
 */
#include "tests/battle/rules/rules_fixture.h"

namespace talvanor::testing {
namespace {

using Events = std::vector<std::string>;

TEST_F(RulesTest, ShellPassesOwnPiecesAndMinesAndHitsTheFirstOtherEnemy) {
  Act(1, 10, 10, 4);
  cell(10, 11) = 3;   // own piece
  cell(10, 12) = 57;  // enemy mine
  cell(10, 14) = 58;  // enemy barrier: hit
  cell(10, 15) = 61;  // behind the barrier: safe
  EXPECT_EQ(battle.FireShell(seen), Progress::kGoesOn);
  EXPECT_EQ(cell(10, 11), 3);
  EXPECT_EQ(cell(10, 12), 57);
  EXPECT_EQ(cell(10, 14), 0);
  EXPECT_EQ(cell(10, 15), 61);
  EXPECT_EQ(b().north_score, 50);
  // Only the empty cell (10,13) shows a shell; the own piece and the mine it passes are not
  // reported.
  EXPECT_EQ(seen.events, (Events{"shell 10,13", "hit 10,14", "destroyed 10,14"}));
}

TEST_F(RulesTest, ShellRangeDependsOnKindAndStopsAtTheEdge) {
  struct Case {
    float code;
    int y;
    int target_y;
    bool hit;
  };
  // Read from the pairs: kind 1 reaches ten rows (25 hits 35, not 36), kind 10 four, and 55 five.
  // South 53 misses even the adjacent row. The last two rows show shells stopping at the field
  // edge, y 40 and y 1, after hitting there.
  const Case cases[] = {
      {1, 25, 35, true},  {1, 25, 36, false}, {10, 20, 24, true}, {10, 20, 25, false},
      {51, 30, 20, true}, {51, 30, 19, false}, {55, 30, 24, false}, {55, 30, 25, true},
      {53, 30, 29, false},
      {1, 35, 40, true},  {66, 3, 1, true},
  };
  for (const Case& c : cases) {
    Reset();
    Act(c.code, 7, c.y, 4);
    cell(7, c.target_y) = c.code < 50 ? 61 : 11;
    battle.FireShell(seen);
    EXPECT_EQ(cell(7, c.target_y) == 0, c.hit) << c.code << " from row " << c.y << " at row " << c.target_y;
    EXPECT_EQ(cell(7, c.y), c.code) << "the shooter stays";
  }
}

TEST_F(RulesTest, ShellOnTheKeyPieceEndsTheBattleBeforeTheCellIsCleared) {
  Act(55, 7, 30, 4);
  cell(7, 27) = 9;
  EXPECT_EQ(battle.FireShell(seen), Progress::kEnded);
  EXPECT_EQ(battle.ending(), Ending::kSouth);
  EXPECT_EQ(cell(7, 27), 9);
  EXPECT_EQ(b().south_score, 0);
  // The shell crosses 29 and 28, then hits 27; there is no destroyed event and no score, because
  // the battle has already ended.
  EXPECT_EQ(seen.events, (Events{"shell 7,29", "shell 7,28", "hit 7,27"}));
}

TEST_F(RulesTest, SelfDestructionTakesBothRowNeighbours) {
  Act(6, 20, 40, 5);
  cell(19, 40) = 58;  // enemy barrier
  cell(21, 40) = 3;   // own piece
  cell(20, 39) = 61;  // in front: untouched
  EXPECT_EQ(battle.SelfDestruct(seen), Progress::kGoesOn);
  EXPECT_EQ(cell(19, 40), 0);
  EXPECT_EQ(cell(20, 40), 0);
  EXPECT_EQ(cell(21, 40), 0);
  EXPECT_EQ(cell(20, 39), 61);
  // The own piece at (21,40) is destroyed too; the cell in front, on the next row, is untouched.
  EXPECT_EQ(b().north_score, 60);
  EXPECT_EQ(seen.events, (Events{"self-destructs 20,40", "neighbour 19,40", "neighbour 21,40"}));
}

TEST_F(RulesTest, SelfDestructionBesideAKeyPieceDecidesTheBattle) {
  struct Case {
    float code;
    int y;
    float key;
    Ending ending;
  };
  // The ending goes against whichever army the key beside the explosion belongs to, even when it
  // is the exploding piece's own key 9.
  for (Case c : {Case{6, 40, 9, Ending::kSouth}, Case{56, 1, 9, Ending::kSouth}, Case{6, 40, 59, Ending::kNorth}}) {
    Reset();
    Act(c.code, 20, c.y, 5);
    cell(19, c.y) = 11;
    cell(21, c.y) = c.key;
    EXPECT_EQ(battle.SelfDestruct(seen), Progress::kEnded);
    EXPECT_EQ(battle.ending(), c.ending) << c.code << " beside " << c.key;
    // The exploding piece's own cell is already cleared when the battle ends, but its neighbours
    // keep their codes.
    EXPECT_EQ(cell(19, c.y), 11) << "the battle ends before the neighbours go";
    EXPECT_EQ(cell(20, c.y), 0);
  }
}

}  // namespace
}  // namespace talvanor::testing
