/*
 * Tests one piece turn at a time on the fixture's state v. Each case clears the cells, sets
 * turn_counter, axis_toggle and the key positions, places a piece with Act(code, x, y, digit) and
 * runs TakeTurn once. It then checks where the piece stands, the digit the turn left in
 * random_digit, the toggles and the scores. turn_counter is always set one below the value the
 * turn is meant to see, because the turn counts it up before it decides on any override.
 */
#include "battle/engine/engine.h"
#include "tests/battle/battle_fixture.h"

namespace talvanor::testing {
namespace {

// Digits 1 and 2 step left and right for either side. Digits 3, 7 and 9 step along y in opposite
// directions for codes below 50 and above 50. Any step that would leave the 1..40 field leaves the
// piece where it was.
TEST_F(BattleTest, DigitChoosesTheStep) {
  struct Case {
    float code;
    int x, y;
    float digit;
    int to_x, to_y;  // where the piece stands after the turn
  };
  // Worked case: {11, 10, 10, 1, 9, 10} puts code 11 at (10, 10) with digit 1 and expects it at
  // (9, 10). The last five rows sit on an edge and expect no move.
  const Case cases[] = {
      {11, 10, 10, 1, 9, 10},   {11, 10, 10, 2, 11, 10},  {11, 10, 10, 3, 10, 9},
      {11, 10, 10, 7, 10, 11},  {61, 10, 30, 3, 10, 31},  {61, 10, 30, 9, 10, 29},
      {11, 1, 10, 1, 1, 10},    {11, 40, 10, 2, 40, 10},  {11, 10, 40, 5, 10, 40},
      {61, 10, 1, 6, 10, 1},    {61, 10, 40, 3, 10, 40},
  };
  for (const Case& c : cases) {
    // The fixture's state carries over between cases, so the field is cleared before each one.
    v.battle.cells.fill(0);
    v.battle.turn_counter = 2;  // the next turn sees 3: no override
    Act(c.code, c.x, c.y, c.digit);
    TakeTurn(v);
    EXPECT_EQ(cell(c.to_x, c.to_y), c.code) << c.code << " digit " << c.digit << " from " << c.x << "," << c.y;
  }
}

TEST_F(BattleTest, TurnCounterMakesKeyPiecesFireAndEveryPieceHome) {
  // Counter values 1, 3, 4 turn a key piece's digit into 4 (fire); 2 homes
  // every piece; 5 leaves the digit alone and restarts the cycle.
  const float expected_digit[] = {4, 0, 4, 4, 7};
  for (int t = 0; t < 5; ++t) {
    v.battle.cells.fill(0);
    v.battle.turn_counter = static_cast<float>(t);
    v.battle.axis_toggle = 2;  // homing flips to axis 1; the key is level across
    v.battle.south_key = {20, 1};
    Act(9, 20, 5, 7);
    TakeTurn(v);
    EXPECT_EQ(v.battle.random_digit, expected_digit[t]) << "counter value " << t + 1;
    // The counter counts up one per turn, except that value 5 wraps back to 0.
    EXPECT_EQ(v.battle.turn_counter, t == 4 ? 0 : t + 1);
  }
}

// With axis 2 the homing steers along x (target x 15 gives digit 2, x 5 gives digit 1). With axis
// 1 it steers along y, and the digit's direction is mirrored between codes below and above 50.
TEST_F(BattleTest, HomingSteersAlongAlternatingAxes) {
  struct Case {
    float code;
    float axis_before;
    FieldCell target;
    float digit_after;
  };
  const Case cases[] = {
      {3, 2, {15, 10}, 2},  {3, 2, {5, 10}, 1},  {3, 1, {10, 20}, 5}, {3, 1, {10, 2}, 3},
      {53, 1, {10, 20}, 3}, {53, 1, {10, 2}, 5}, {3, 2, {10, 20}, 3},  // level across: kept
      {11, 1, {0, 0}, 3},   // before the key piece's first turn: towards row 0
  };
  for (const Case& c : cases) {
    v.battle.cells.fill(0);
    v.battle.turn_counter = 2;
    v.battle.axis_toggle = c.axis_before;
    (c.code < 50 ? v.battle.south_key : v.battle.north_key) = c.target;
    Act(c.code, 10, 10, c.code == 11 ? 0 : 3);
    TakeTurn(v);
    EXPECT_EQ(v.battle.random_digit, c.digit_after) << c.code << " axis " << c.axis_before;
    // Every homing turn flips the toggle between 1 and 2.
    EXPECT_EQ(v.battle.axis_toggle, c.axis_before == 1 ? 2 : 1);
  }
}

// Code 4 with digit 6 is not steered: the axis toggle stays 1, and the piece simply steps one row
// up in y.
TEST_F(BattleTest, HomingKindsKeepHighDigits) {
  v.battle.turn_counter = 2;
  v.battle.axis_toggle = 1;
  Act(4, 10, 10, 6);
  TakeTurn(v);
  EXPECT_EQ(v.battle.axis_toggle, 1) << "digits 5-9 never home";
  EXPECT_EQ(cell(10, 11), 4);
}

// Code 9 is recorded in north_key, and its goal row is 40.
TEST_F(BattleTest, KeyPieceWinsOnItsNextTurnOnTheGoalRow) {
  v.settings.tournament_flag = 1;
  v.battle.turn_counter = 4;  // counter 5: the digit stands
  Act(9, 20, 39, 5);
  TakeTurn(v);
  EXPECT_EQ(cell(20, 40), 9) << "stepping onto the goal row does not win yet";
  // The key position kept is the cell where the turn began, not the one it stepped to.
  EXPECT_EQ(v.battle.north_key.y, 39);
  Act(9, 20, 40, 5);
  EXPECT_THROW(TakeTurn(v), ProgramEnded);
  // The win ends the program and writes this line into results.dat in the fixture's directory.
  EXPECT_EQ(dir_.Read("results.dat"), "NORTH.WAR\r\n");
}

// Digit 1 would move code 59 onto (19, 1), which holds its own side's 55. The step is refused, but
// south_key still records (20, 1).
TEST_F(BattleTest, RefusedStepSkipsTheGoalRowButRecordsTheKeyPosition) {
  v.battle.turn_counter = 4;
  Act(59, 20, 1, 1);
  cell(19, 1) = 55;
  TakeTurn(v);  // refused by its own piece: no victory
  EXPECT_EQ(cell(20, 1), 59);
  EXPECT_EQ(v.battle.south_key.x, 20);
  EXPECT_EQ(v.battle.south_key.y, 1);
}

// Code 1 steps with digit 7 onto (10, 11), held by 52. The mover is erased and the 52 stays. With
// display_mode 0 the erase is also drawn, and one screen pixel is checked.
TEST_F(BattleTest, MoverDestroyedByItsStepIsErased) {
  v.settings.display_mode = 0;
  v.battle.turn_counter = 2;
  Act(1, 10, 10, 7);
  cell(10, 11) = 52;
  TakeTurn(v);
  EXPECT_EQ(cell(10, 10), 0);
  EXPECT_EQ(cell(10, 11), 52);
  EXPECT_EQ(machine_->screen.Pixel(205, 130), 10);
}

// Expected to explode only on the side's goal row (40 below 50, 1 above), with axis 2 and x in
// 2..39. Code 11 never explodes, and an explosion on an empty field adds 20 to its own side's
// score.
TEST_F(BattleTest, SelfDestructionNeedsGoalRowAxisTwoAndAnInnerColumn) {
  struct Case {
    float code;
    int x, y;
    float axis;
    bool explodes;
  };
  const Case cases[] = {
      {6, 20, 40, 2, true},  {6, 20, 40, 1, false}, {6, 1, 40, 2, false}, {6, 40, 40, 2, false},
      {6, 20, 39, 2, false}, {56, 20, 1, 2, true},  {68, 39, 1, 2, true},  {11, 20, 40, 2, false},
  };
  for (const Case& c : cases) {
    v.battle.cells.fill(0);
    // Scores are cleared per case, so the 20 can only come from this turn.
    v.battle.north_score = v.battle.south_score = 0;
    v.battle.turn_counter = 2;  // counter 3: no override
    v.battle.axis_toggle = c.axis;
    Act(c.code, c.x, c.y, 5);  // forward: off the field on the goal row, no homing
    TakeTurn(v);
    float own = c.code < 50 ? v.battle.north_score : v.battle.south_score;
    EXPECT_EQ(own, c.explodes ? 20 : 0) << c.code << " at " << c.x << "," << c.y << " axis " << c.axis;
  }
}

}  // namespace
}  // namespace talvanor::testing
