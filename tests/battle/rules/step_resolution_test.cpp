/*
 * Tests Battle::ResolveStep, which settles a step the acting piece has already chosen, reading the
 * target from destination and destination_content. Each StepCase puts the mover at (10,10) and the
 * content at (10,11), then expects a step_result, the start cell afterwards and both scores. The
 * results seen are: 1 moves onto the cell, 2 refuses and leaves the mover, 3 destroys the mover,
 * and 4 takes a mine or barrier. Only 1 and 4 report a move. In every case shown the destination
 * cell is left for the caller to write.
 */
#include <cmath>
#include <limits>

#include "tests/battle/rules/rules_fixture.h"

namespace talvanor::testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One row of the table: its name becomes the test name, then come the mover's code, the
// destination's code, the expected step_result, the start cell's code afterwards and the two
// sides' scores.
struct StepCase {
  const char* name;
  float mover;
  float content;
  float result;
  float start_after;
  float north_score;
  float south_score;
};

class ResolveStepTest : public RulesTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ResolveStepTest, DecidesAndScores) {
  const StepCase& c = GetParam();
  // Digit 5 is given, but the outcome here depends only on mover and content; the destination is
  // set directly rather than derived from the digit.
  Act(c.mover, 10, 10, 5);
  cell(10, 11) = c.content;
  // The cell and destination_content are set to the same value, so the rule sees one consistent
  // target.
  b().destination_content = c.content;
  b().destination = {10, 11};
  EXPECT_EQ(battle.ResolveStep(seen), Progress::kGoesOn);
  EXPECT_EQ(b().step_result, c.result);
  EXPECT_EQ(cell(10, 10), c.start_after);
  EXPECT_EQ(b().north_score, c.north_score);
  EXPECT_EQ(b().south_score, c.south_score);
  if (std::isnan(c.content)) {
    EXPECT_TRUE(std::isnan(cell(10, 11))) << "the destination is the caller's to write";
  } else {
    EXPECT_EQ(cell(10, 11), c.content) << "the destination is the caller's to write";
  }
  // Refused and fatal steps (2 and 3) report no move, even though the mover's cell is cleared on
  // 3.
  const bool moved = c.result == 1 || c.result == 4;
  EXPECT_EQ(seen.events, moved ? std::vector<std::string>{"moved 10,10>10,11"} : std::vector<std::string>{});
  // StepBegins is called once per ResolveStep, before the outcome is known, including for refused
  // steps.
  EXPECT_EQ(seen.steps, 1) << "every attempted step is shown to the observer first";
}

// Captures score the captured piece's strength to the capturer: 13 taking 62 gives north 12, and 2
// taking 52 gives north 2. Mine and barrier clearers score the cleared code, for example 4 taking
// 57 scores 7. Own mines and barriers refuse their side's pieces.
INSTANTIATE_TEST_SUITE_P(
    CloseCombat, ResolveStepTest,
    ::testing::Values(
        StepCase{"SouthOntoSouth", 55, 51, 2, 55, 0, 0},
        StepCase{"NorthOntoOwnBarrier", 1, 8, 2, 1, 0, 0},
        StepCase{"NorthOntoOwnMine", 4, 7, 2, 4, 0, 0},
        StepCase{"EmptyDestination", 11, 0, 1, 0, 0, 0},
        StepCase{"WeakerMoverDies", 1, 52, 3, 0, 1, 0},
        StepCase{"WeakerSouthMoverDies", 51, 12, 3, 0, 0, 1},
        StepCase{"EqualStrengthCaptures", 2, 52, 1, 0, 2, 0},
        StepCase{"StrongerCaptures", 13, 62, 1, 0, 12, 0},
        StepCase{"SouthCapturesNorth", 66, 14, 1, 0, 0, 14},
        StepCase{"Kind18OntoSouthKeyDies", 18, 59, 3, 0, 0, 100},
        StepCase{"Kind68OntoNorthKeyDies", 68, 9, 3, 0, 100, 0},
        StepCase{"KeyPieceIgnoresStrength", 9, 68, 1, 0, 18, 0},
        StepCase{"SouthKeyOntoNorthMineDies", 59, 7, 3, 0, 0, 0},
        StepCase{"MineClearerTakesNorthMine", 54, 7, 4, 0, 0, 7},
        StepCase{"Kind68TakesNorthBarrier", 68, 8, 4, 0, 0, 8},
        StepCase{"BarrierRefusesOthers", 55, 8, 2, 55, 0, 0},
        StepCase{"MineDestroysOthers", 5, 57, 3, 0, 0, 0},
        StepCase{"MineClearerTakesSouthMine", 4, 57, 4, 0, 7, 0},
        StepCase{"BarrierClearerTakesSouthBarrier", 3, 58, 4, 0, 8, 0},
        StepCase{"Kind18TakesSouthMine", 18, 57, 4, 0, 7, 0},
        StepCase{"Kind3DiesOnSouthMine", 3, 57, 3, 0, 0, 0},
        StepCase{"Kind53DiesOnNorthMine", 53, 7, 3, 0, 0, 0},
        // Codes that only a damaged army file can hold.
        StepCase{"UnknownNorthCodeIsStrong", 51, 19, 3, 0, 0, 1},
        StepCase{"NegativeCodeIsNorth", 1, -5, 2, 1, 0, 0},
        StepCase{"NegativeCodeIsWeak", 51, -5, 1, 0, 0, 0},
        StepCase{"NaNIsTakenWithoutScore", 1, kNaN, 1, 0, 0, 0},
        StepCase{"FractionScoresNothing", 61, 0.5f, 1, 0, 0, 0}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(RulesTest, CapturingTheEnemyKeyPieceEndsTheBattle) {
  struct Case {
    float mover;
    float key;
    Ending ending;
  };
  // South 51 capturing north's key 9 ends in kSouth, and north 1 capturing 59 ends in kNorth.
  for (Case c : {Case{51, 9, Ending::kSouth}, Case{1, 59, Ending::kNorth}}) {
    Reset();
    Act(c.mover, 10, 10, 5);
    cell(10, 11) = c.key;
    b().destination_content = c.key;
    b().destination = {10, 11};
    EXPECT_EQ(battle.ResolveStep(seen), Progress::kEnded);
    EXPECT_EQ(battle.ending(), c.ending);
    EXPECT_EQ(cell(10, 10), 0) << "the mover has left its start cell";
    EXPECT_EQ(cell(10, 11), c.key) << "the battle ends before the mover arrives";
    // The end comes before scoring, so neither side gains points for the key.
    EXPECT_EQ(b().north_score + b().south_score, 0) << "the capture scores nothing";
    EXPECT_EQ(seen.events, std::vector<std::string>{"moved 10,10>10,11"});
  }
}

TEST_F(RulesTest, AStopBeforeTheStepLeavesEverythingAsItWas) {
  Act(1, 10, 10, 5);
  cell(10, 11) = 59;
  b().destination_content = 59;
  b().destination = {10, 11};
  // With StepBegins answering false, ResolveStep returns kStopped before any cell, score or event
  // changes, and no ending is recorded.
  seen.stop_at_step = true;
  EXPECT_EQ(battle.ResolveStep(seen), Progress::kStopped);
  EXPECT_TRUE(battle.stopped());
  EXPECT_FALSE(battle.ending().has_value());
  EXPECT_EQ(cell(10, 10), 1);
  EXPECT_EQ(cell(10, 11), 59);
  EXPECT_TRUE(seen.events.empty());
}

}  // namespace
}  // namespace talvanor::testing
