#include "wartool/scoring/suite_scoring.h"

#include <gtest/gtest.h>

#include "tests/battle/scoring/scoring_fixtures.h"

namespace talvanor::wartool {
namespace {

// The evolver's scores are bench's: on each start state, each army against
// the members other than itself, the same for any number of threads.
TEST(LibrarySuiteScoringTest, ScoresEachStateAsBenchLeavingTheArmyItselfOut) {
  const std::vector<ArmyFile> suite = {testing::DuelNorth(), testing::RushNorth(), testing::DuelSouth()};
  const std::vector<ArmyFile> armies = {testing::DuelSouth(), testing::RushNorth(), testing::DuelNorth()};
  std::vector<uint16_t> states;
  for (int i = 0; i < 12; ++i) states.push_back(static_cast<uint16_t>(1000 + i * 5417));

  LibrarySuiteScoring one_thread(suite, 1);
  LibrarySuiteScoring two_threads(suite, 2);
  const std::vector<std::vector<float>> scores = one_thread.StateScores(armies, states);
  EXPECT_EQ(two_threads.StateScores(armies, states), scores);
  ASSERT_EQ(scores.size(), armies.size());
  for (size_t a = 0; a < armies.size(); ++a) {
    std::vector<ArmyFile> others;
    for (const ArmyFile& member : suite) {
      if (member.cells != armies[a].cells) others.push_back(member);
    }
    ASSERT_EQ(others.size(), 2u) << a;
    EXPECT_EQ(one_thread.Opponents(armies[a]).size(), 2u);
    ASSERT_EQ(scores[a].size(), states.size());
    bool varies = false;
    for (size_t i = 0; i < states.size(); ++i) {
      const double bench = ScoreAgainstSuite(Scorer(1), armies[a], others, StateSet::Listed({states[i]})).Score();
      EXPECT_FLOAT_EQ(scores[a][i], static_cast<float>(bench)) << a << " state " << states[i];
      varies = varies || scores[a][i] != scores[a][0];
    }
    EXPECT_TRUE(varies) << a << ": a fixture whose battles all end alike shows nothing";
  }
}

// The exact score is bench's exact score, and the states' scores are the
// battles behind it: weighted by each state's share of the day, they add up
// to it.
TEST(LibrarySuiteScoringTest, ExactScoreAndItsStatesAgree) {
  const std::vector<ArmyFile> suite = {testing::DuelNorth()};
  LibrarySuiteScoring scoring(suite, 2);
  double last_progress = -1;
  const std::optional<ExactScore> exact =
      scoring.Exact(testing::DuelSouth(), [] { return false; }, [&](double done) { last_progress = done; });
  ASSERT_TRUE(exact.has_value());
  EXPECT_EQ(exact->score, ScoreAgainstSuite(Scorer(2), testing::DuelSouth(), suite, StateSet::Exact()).Score());
  ASSERT_EQ(exact->states.size(), static_cast<size_t>(kStartStates));
  const StartStateWeights weights;
  double weighted = 0;
  for (int k = 0; k < kStartStates; ++k) weighted += weights.weight(k) * static_cast<double>(exact->states[k]);
  EXPECT_NEAR(weighted / kDayHundredths, exact->score, 1e-4);
  EXPECT_EQ(last_progress, 1);

  int asked = 0;
  EXPECT_FALSE(scoring.Exact(testing::DuelSouth(), [&] { return ++asked > 1; }, [](double) {}).has_value());
}

}  // namespace
}  // namespace talvanor::wartool
