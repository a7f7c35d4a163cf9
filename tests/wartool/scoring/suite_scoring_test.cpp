#include "wartool/scoring/suite_scoring.h"

#include <gtest/gtest.h>

#include "tests/battle/scoring/scoring_fixtures.h"

namespace talvanor::wartool {
namespace {

// The evolver's scores are bench's: each army against the members other than
// itself, over the sample's start states, the same for any number of threads.
TEST(LibrarySuiteScoringTest, ScoresAsBenchOverTheSampleLeavingTheArmyItselfOut) {
  const std::vector<ArmyFile> suite = {testing::DuelNorth(), testing::RushNorth(), testing::DuelSouth()};
  const std::vector<ArmyFile> armies = {testing::DuelSouth(), testing::RushNorth(), testing::DuelNorth()};
  const StateSample sample{40, 1000};
  std::vector<uint16_t> numbers;
  for (int i = 0; i < sample.count; ++i) numbers.push_back(static_cast<uint16_t>(sample.StateNumber(i)));
  const StateSet states = StateSet::Listed(numbers);

  LibrarySuiteScoring one_thread(suite, 1);
  LibrarySuiteScoring two_threads(suite, 2);
  const std::vector<double> scores = one_thread.SampleScores(armies, sample);
  EXPECT_EQ(two_threads.SampleScores(armies, sample), scores);
  ASSERT_EQ(scores.size(), armies.size());
  for (size_t a = 0; a < armies.size(); ++a) {
    std::vector<ArmyFile> others;
    for (const ArmyFile& member : suite) {
      if (member.cells != armies[a].cells) others.push_back(member);
    }
    ASSERT_EQ(others.size(), 2u) << a;
    EXPECT_EQ(scores[a], ScoreAgainstSuite(Scorer(1), armies[a], others, states).Score()) << a;
    EXPECT_EQ(one_thread.Opponents(armies[a]).size(), 2u);
  }
}

}  // namespace
}  // namespace talvanor::wartool
