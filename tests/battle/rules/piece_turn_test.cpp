/*
 * Tests one piece's turn at a time: TakeTurn, plus DispatchCell for codes that take no turn. Each
 * case places an acting piece with a chosen digit, sets the turn counter, axis toggle and key
 * positions, runs one turn, and checks the piece's cell, the engine variables and the observer's
 * record. Tables call Reset before every case, so no board, counter or observer count carries
 * over. A counter of 2 before the turn means the turn sees 3, which leaves a non-key piece's digit
 * as given; this isolates the step from the counter's overrides.
 */
#include "tests/battle/rules/rules_fixture.h"

namespace talvanor::testing {
namespace {

TEST_F(RulesTest, DigitChoosesTheStep) {
  struct Case {
    float code;
    int x, y;
    float digit;
    int to_x, to_y;  // where the piece stands after the turn
  };
  // North 11 at (10,10): digit 1 steps to x 9, digit 2 to x 11, digit 3 to y 9, digit 7 to y 11.
  // South 61 is turned, so its digit 3 goes to y 31 and its digit 9 to y 29. The last five rows
  // start on an edge and point off the field, so the piece stays where it is.
  const Case cases[] = {
      {11, 10, 10, 1, 9, 10},   {11, 10, 10, 2, 11, 10},  {11, 10, 10, 3, 10, 9},
      {11, 10, 10, 7, 10, 11},  {61, 10, 30, 3, 10, 31},  {61, 10, 30, 9, 10, 29},
      {11, 1, 10, 1, 1, 10},    {11, 40, 10, 2, 40, 10},  {11, 10, 40, 5, 10, 40},
      {61, 10, 1, 6, 10, 1},    {61, 10, 40, 3, 10, 40},
  };
  for (const Case& c : cases) {
    Reset();
    b().turn_counter = 2;  // the next turn sees 3: no override
    Act(c.code, c.x, c.y, c.digit);
    EXPECT_EQ(battle.TakeTurn(seen), Progress::kGoesOn);
    EXPECT_EQ(cell(c.to_x, c.to_y), c.code) << c.code << " digit " << c.digit << " from " << c.x << "," << c.y;
    const bool stepped = c.to_x != c.x || c.to_y != c.y;
    // steps counts StepBegins calls, so this checks that a step pointing off the field never
    // reaches the observer.
    EXPECT_EQ(seen.steps, stepped ? 1 : 0) << "only a step that stays on the field is attempted";
  }
}

TEST_F(RulesTest, TurnCounterMakesKeyPiecesFireAndEveryPieceHome) {
  // Counter values 1, 3, 4 turn a key piece's digit into 4 (fire); 2 homes
  // every piece; 5 leaves the digit alone and restarts the cycle.
  const float expected_digit[] = {4, 0, 4, 4, 7};
  // Setting turn_counter to t means the turn sees t + 1. After the turn that sees 5, the stored
  // counter goes back to 0.
  for (int t = 0; t < 5; ++t) {
    Reset();
    b().turn_counter = static_cast<float>(t);
    b().axis_toggle = 2;  // homing flips to axis 1; the key is level across
    b().south_key = {20, 1};
    Act(9, 20, 5, 7);
    battle.TakeTurn(seen);
    EXPECT_EQ(b().random_digit, expected_digit[t]) << "counter value " << t + 1;
    EXPECT_EQ(b().turn_counter, t == 4 ? 0 : t + 1);
  }
}

TEST_F(RulesTest, HomingSteersAlongAlternatingAxes) {
  struct Case {
    float code;
    float axis_before;
    FieldCell target;
    float digit_after;
  };
  // From (10,10), axis 2 flips to 1 and steers across: a target at x 15 gives digit 2, one at x 5
  // gives digit 1. Axis 1 flips to 2 and steers along the column: for north 3, y 20 gives 5 and y
  // 2 gives 3; south 53 gets the opposite digits.
  const Case cases[] = {
      {3, 2, {15, 10}, 2},  {3, 2, {5, 10}, 1},  {3, 1, {10, 20}, 5}, {3, 1, {10, 2}, 3},
      {53, 1, {10, 20}, 3}, {53, 1, {10, 2}, 5}, {3, 2, {10, 20}, 3},  // level across: kept
      {11, 1, {0, 0}, 3},   // before the key piece's first turn: towards row 0
  };
  for (const Case& c : cases) {
    Reset();
    b().turn_counter = 2;
    b().axis_toggle = c.axis_before;
    (c.code < 50 ? b().south_key : b().north_key) = c.target;
    // Code 11 starts from digit 0, so a homed 3 differs from the given digit; the others start at
    // 3, so the level case shows the digit unchanged.
    Act(c.code, 10, 10, c.code == 11 ? 0 : 3);
    battle.TakeTurn(seen);
    EXPECT_EQ(b().random_digit, c.digit_after) << c.code << " axis " << c.axis_before;
    // Each homing turn flips the toggle between 1 and 2, whether or not the digit changes.
    EXPECT_EQ(b().axis_toggle, c.axis_before == 1 ? 2 : 1);
  }
}

TEST_F(RulesTest, HomingKindsKeepHighDigits) {
  b().turn_counter = 2;
  b().axis_toggle = 1;
  Act(4, 10, 10, 6);
  battle.TakeTurn(seen);
  EXPECT_EQ(b().axis_toggle, 1) << "digits 5-9 never home";
  // Digit 6 takes north 4 from (10,10) to (10,11), the same step digit 7 took above.
  EXPECT_EQ(cell(10, 11), 4);
}

TEST_F(RulesTest, KeyPieceWinsOnItsNextTurnOnTheGoalRow) {
  struct Case {
    float key;
    int x, y, goal_row;
    Ending ending;
  };
  for (Case c : {Case{9, 20, 39, 40, Ending::kNorth}, Case{59, 7, 2, 1, Ending::kSouth}}) {
    Reset();
    b().turn_counter = 4;  // counter 5: the digit stands
    // Digit 5 moves north's key 9 from y 39 to y 40, and south's key 59 from y 2 to y 1.
    Act(c.key, c.x, c.y, 5);
    EXPECT_EQ(battle.TakeTurn(seen), Progress::kGoesOn) << "stepping onto the goal row does not win yet";
    EXPECT_EQ(cell(c.x, c.goal_row), c.key);
    EXPECT_EQ((c.key == 9 ? b().north_key : b().south_key).y, c.y) << "the key position is the turn's start";
    b().turn_counter = 4;
    // The second turn starts on the goal row, and this turn reports kEnded.
    Act(c.key, c.x, c.goal_row, 5);
    EXPECT_EQ(battle.TakeTurn(seen), Progress::kEnded);
    EXPECT_EQ(battle.ending(), c.ending);
  }
}

TEST_F(RulesTest, RefusedStepSkipsTheGoalRowButRecordsTheKeyPosition) {
  b().turn_counter = 4;
  // Digit 1 sends south's key from (20,1) to (19,1), where its own 55 refuses the step. The key is
  // still on the goal row, but the turn goes on.
  Act(59, 20, 1, 1);
  cell(19, 1) = 55;
  EXPECT_EQ(battle.TakeTurn(seen), Progress::kGoesOn);  // refused by its own piece: no victory
  EXPECT_EQ(cell(20, 1), 59);
  EXPECT_EQ(b().south_key.x, 20);
  EXPECT_EQ(b().south_key.y, 1);
}

TEST_F(RulesTest, MoverDestroyedByItsStepIsShownAtItsStartCell) {
  b().turn_counter = 2;
  // Mover 1 steps into a south 52 and dies, as in ResolveStep's WeakerMoverDies case. The event
  // names (10,10), the cell it started from, and the 52 stays.
  Act(1, 10, 10, 7);
  cell(10, 11) = 52;
  battle.TakeTurn(seen);
  EXPECT_EQ(cell(10, 10), 0);
  EXPECT_EQ(cell(10, 11), 52);
  EXPECT_EQ(seen.events, std::vector<std::string>{"mover destroyed 10,10"});
}

TEST_F(RulesTest, SelfDestructionNeedsGoalRowAxisTwoAndAnInnerColumn) {
  struct Case {
    float code;
    int x, y;
    float axis;
    bool explodes;
  };
  // An explosion needs the goal row (y 40 for north, 1 for south), axis 2, and x between 2 and 39.
  // South 68 at x 39 explodes while north 6 at x 40 does not; the non-exploding kind 11 only
  // checks that kind matters. On this empty field an explosion adds 20 to its own side's score.
  const Case cases[] = {
      {6, 20, 40, 2, true},  {6, 20, 40, 1, false}, {6, 1, 40, 2, false}, {6, 40, 40, 2, false},
      {6, 20, 39, 2, false}, {56, 20, 1, 2, true},  {68, 39, 1, 2, true},  {11, 20, 40, 2, false},
  };
  for (const Case& c : cases) {
    Reset();
    b().turn_counter = 2;  // counter 3: no override
    b().axis_toggle = c.axis;
    Act(c.code, c.x, c.y, 5);  // forward: off the field on the goal row, no homing
    battle.TakeTurn(seen);
    float own = c.code < 50 ? b().north_score : b().south_score;
    EXPECT_EQ(own, c.explodes ? 20 : 0) << c.code << " at " << c.x << "," << c.y << " axis " << c.axis;
  }
}

TEST_F(RulesTest, MinesBarriersAndUnknownCodesTakeNoTurn) {
  // Mines and barriers of both sides (7, 8, 57, 58), plus codes outside the kinds (19, 50.5, -3,
  // 69), are visited but not counted as a turn.
  for (float code : {7.0f, 8.0f, 57.0f, 58.0f, 19.0f, 50.5f, -3.0f, 69.0f}) {
    Reset();
    cell(5, 5) = code;
    b().current = {5, 5};
    EXPECT_EQ(battle.DispatchCell(seen), Progress::kGoesOn);
    EXPECT_EQ(b().turn_counter, 0) << code;
    EXPECT_EQ(seen.events, std::vector<std::string>{"visited 5,5"}) << code;
  }
}

}  // namespace
}  // namespace talvanor::testing
