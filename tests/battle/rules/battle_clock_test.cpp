/*
 * Tests Battle::RunClick through the rules fixture. The tests cover the scan's order and draws,
 * how a piece that moves ahead of the scan acts again, the 150-click time limit with its
 * score-based endings, how a stopped battle stays put, and the names EndingName gives each ending.
 */
#include "battle/rules/random_digit.h"
#include "tests/battle/rules/rules_fixture.h"

namespace talvanor::testing {
namespace {

// Two generator steps are taken for every cell, empty or not, so the expected state is
// NextRandomState applied 2 * kFieldCells times.
TEST_F(RulesTest, EveryClickDrawsTwoNumbersPerCellAndAlternatesTheScan) {
  cell(5, 5) = 7;  // mines never act
  b().random_state = 0x50000;
  uint32_t expected = 0x50000;
  for (int i = 0; i < 2 * kFieldCells; ++i) expected = NextRandomState(expected);
  EXPECT_EQ(battle.RunClick(seen), Progress::kGoesOn);
  EXPECT_EQ(b().random_state, expected);
  EXPECT_EQ(b().scan_toggle, 2);
  EXPECT_EQ(b().click_counter, 1);
  // A forward scan ends at (40, 40) and sets scan_toggle to 2; the next click scans backward and
  // sets it back to 1.
  EXPECT_EQ(b().current.x, 40);
  EXPECT_EQ(b().current.y, 40);
  EXPECT_EQ(b().random_digit, RandomDigit(expected)) << "the last cell's digit, though it was empty";
  EXPECT_EQ(seen.rows, 40);
  // Only occupied cells are reported as visited, and the lone mine at (5, 5) is the only one.
  EXPECT_EQ(seen.events, std::vector<std::string>{"visited 5,5"});
  battle.RunClick(seen);
  EXPECT_EQ(b().scan_toggle, 1);
  EXPECT_EQ(b().current.x, 1) << "the backward scan ends at the top-left cell";
  // The mine took no turn, so the turn counter never moved.
  EXPECT_EQ(b().turn_counter, 0);
}

TEST_F(RulesTest, PieceSteppingAheadOfTheScanActsAgainInTheSameClick) {
  // A state whose first digit sends the piece at (1, 1) forward.
  uint32_t s = 1;
  while (RandomDigit(CellRandomState(s)) < 5) ++s;
  b().random_state = s;
  cell(1, 1) = 13;
  // The piece is met again at (1, 2) later in the same forward scan, so it takes two turns in one
  // click.
  battle.RunClick(seen);
  // Turn 1 stepped to (1, 2); turn 2 there is a homing turn towards the
  // unset south key position (0, 0), which sends the piece back up.
  EXPECT_EQ(b().turn_counter, 2);
  EXPECT_EQ(cell(1, 1), 13);
  EXPECT_EQ(cell(1, 2), 0);
  EXPECT_EQ(seen.events, (std::vector<std::string>{"visited 1,1", "moved 1,1>1,2", "visited 1,2", "moved 1,2>1,1"}));
}

TEST_F(RulesTest, TimeLimitEndsTheBattleAfterClick150ByTheScores) {
  struct Case {
    float north;
    float south;
    Ending ending;
  };
  for (Case c : {Case{12, 7, Ending::kTimeNorth}, Case{7, 12, Ending::kTimeSouth}, Case{5, 5, Ending::kDraw}}) {
    Reset();
    b().north_score = c.north;
    b().south_score = c.south;
    // Clicks 1 through 149 must all go on, and click 150 ends the battle.
    for (int i = 1; i < 150; ++i) ASSERT_EQ(battle.RunClick(), Progress::kGoesOn);
    EXPECT_EQ(battle.RunClick(), Progress::kEnded);
    // Equal scores give kDraw, and otherwise the higher score names the time-limit winner.
    EXPECT_EQ(battle.ending(), c.ending);
    const Outcome outcome = battle.outcome();
    EXPECT_EQ(outcome.ending, c.ending);
    EXPECT_EQ(outcome.click_counter, 150);
    EXPECT_EQ(outcome.north_score, c.north);
    EXPECT_EQ(outcome.south_score, c.south);
    EXPECT_EQ(battle.RunClick(), Progress::kEnded) << "an ended battle runs no more clicks";
    EXPECT_EQ(b().click_counter, 150);
  }
}

TEST_F(RulesTest, AStoppedBattleStaysStopped) {
  // A full row of pieces makes sure some step happens in the first click.
  for (int x = 1; x <= kFieldSize; ++x) cell(x, 20) = 11;
  // The observer refuses the first step, so RunClick returns kStopped in the middle of the click.
  seen.stop_at_step = true;
  EXPECT_EQ(battle.RunClick(seen), Progress::kStopped);
  const BattleState at_stop = b();
  EXPECT_EQ(at_stop.click_counter, 0) << "the click was not completed";
  // A further call on a stopped battle leaves the field and the generator state exactly as they
  // were at the stop.
  EXPECT_EQ(battle.RunClick(seen), Progress::kStopped);
  EXPECT_EQ(FieldHash(b()), FieldHash(at_stop));
  EXPECT_EQ(b().random_state, at_stop.random_state);
}

TEST(EndingNameTest, NamesTheTraceUses) {
  EXPECT_EQ(EndingName(Ending::kNorth), "north");
  EXPECT_EQ(EndingName(Ending::kSouth), "south");
  EXPECT_EQ(EndingName(Ending::kTimeNorth), "time-north");
  EXPECT_EQ(EndingName(Ending::kTimeSouth), "time-south");
  EXPECT_EQ(EndingName(Ending::kDraw), "draw");
}

}  // namespace
}  // namespace talvanor::testing
