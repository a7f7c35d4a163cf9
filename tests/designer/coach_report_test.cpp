#include "designer/coach_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvanor {
namespace {

using scoring::PairingResult;
using scoring::StateSet;
using scoring::SuiteResult;

// A pairing's tally: `count` battles of each ending, one weight each, on
// start states numbered from `first_state` up.
PairingResult Tally(std::vector<std::pair<Ending, int>> endings, int first_state = 0) {
  PairingResult result;
  int k = first_state;
  for (const auto& [ending, count] : endings) {
    for (int i = 0; i < count; ++i) result.Add(k++, 1, Outcome{ending, 30, 0, 0});
  }
  return result;
}

struct Meeting {
  const char* name;
  PairingResult as_south;  // the army south
  PairingResult as_north;  // the army north
};

CoachReport Report(const std::vector<Meeting>& meetings, const StateSet& states) {
  SuiteResult result;
  std::vector<std::string> names;
  for (const Meeting& m : meetings) {
    result.as_south.push_back(m.as_south);
    result.as_north.push_back(m.as_north);
    names.emplace_back(m.name);
  }
  return MakeCoachReport(result, names, states);
}

std::vector<std::string> WorstNames(const CoachReport& report) {
  std::vector<std::string> names;
  for (const CoachOpponent& o : report.worst) names.push_back(o.name);
  return names;
}

TEST(CoachReportTest, WorstOpponentsOrder) {
  using E = Ending;
  struct Case {
    const char* what;
    std::vector<Meeting> meetings;
    std::vector<std::string> worst;
  };
  const Case kCases[] = {
      {"most battles lost first, at most three",
       {{"A", Tally({{E::kSouth, 9}, {E::kNorth, 1}}), Tally({{E::kNorth, 10}})},       // lost 5%
        {"B", Tally({{E::kNorth, 5}, {E::kSouth, 5}}), Tally({{E::kSouth, 10}})},       // lost 75%
        {"C", Tally({{E::kNorth, 10}}), Tally({{E::kSouth, 6}, {E::kNorth, 4}})},       // lost 80%
        {"D", Tally({{E::kTimeNorth, 3}, {E::kSouth, 7}}), Tally({{E::kNorth, 10}})}},  // lost 15%
       {"C", "B", "D"}},
      {"equal losses: fewer points first (a draw is worth a point), then suite order",
       {{"A", Tally({{E::kNorth, 5}, {E::kSouth, 5}}), Tally({{E::kNorth, 10}})},
        {"B", Tally({{E::kNorth, 5}, {E::kDraw, 5}}), Tally({{E::kNorth, 10}})},
        {"C", Tally({{E::kNorth, 5}, {E::kSouth, 5}}), Tally({{E::kNorth, 10}})}},
       {"B", "A", "C"}},
      {"an opponent never beaten by is no worst opponent",
       {{"A", Tally({{E::kSouth, 9}, {E::kDraw, 1}}), Tally({{E::kNorth, 10}})},
        {"B", Tally({{E::kTimeNorth, 1}, {E::kSouth, 9}}), Tally({{E::kNorth, 10}})}},
       {"B"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WorstNames(Report(c.meetings, StateSet::Sample(10))), c.worst);
  }
}

// The battle offered to watch is one of the army's most frequent kind of
// loss against that opponent, on the first start state that ends so.
TEST(CoachReportTest, LostBattleIsTheCommonestLoss) {
  using E = Ending;
  const CoachReport report = Report({{"A", Tally({{E::kSouth, 4}, {E::kTimeNorth, 2}, {E::kNorth, 1}}, 100),
                                      Tally({{E::kNorth, 2}, {E::kTimeSouth, 1}, {E::kSouth, 3}}, 200)}},
                                    StateSet::Sample(7));
  ASSERT_EQ(report.worst.size(), 1u);
  const CoachOpponent& a = report.worst[0];
  EXPECT_DOUBLE_EQ(a.lost, (3.0 / 7 + 4.0 / 6) / 2);
  EXPECT_FALSE(a.army_south);    // as north it loses to the south's capture 3 times
  EXPECT_EQ(a.lost_state, 203);  // the first of them
}

TEST(CoachReportTest, SampledScoreHasItsIntervalExactHasNone) {
  using E = Ending;
  // As south it always wins (no spread); as north it wins half and loses half:
  // 1 point a battle with a variance of 1, over 100 battles.
  const std::vector<Meeting> meetings = {{"A", Tally({{E::kSouth, 100}}), Tally({{E::kNorth, 50}, {E::kSouth, 50}})}};
  const CoachReport sampled = Report(meetings, StateSet::Sample(100));
  EXPECT_DOUBLE_EQ(sampled.score, 75);
  ASSERT_TRUE(sampled.interval);
  // Half width: 1.96 x 100 x sqrt(1 / 100) / (2 points x 2 pairings).
  EXPECT_NEAR(sampled.interval->low, 75 - 4.9, 1e-9);
  EXPECT_NEAR(sampled.interval->high, 75 + 4.9, 1e-9);
  EXPECT_EQ(sampled.states, 100);
  EXPECT_FALSE(sampled.exact);

  // Winning every battle: no spread, and the interval stays within 0-100.
  const CoachReport perfect =
      Report({{"A", Tally({{E::kSouth, 100}}), Tally({{E::kNorth, 100}})}}, StateSet::Sample(100));
  EXPECT_DOUBLE_EQ(perfect.interval->low, 100);
  EXPECT_DOUBLE_EQ(perfect.interval->high, 100);
  EXPECT_TRUE(perfect.worst.empty());

  const CoachReport exact = Report(meetings, StateSet::Exact());
  EXPECT_TRUE(exact.exact);
  EXPECT_FALSE(exact.interval);
}

}  // namespace
}  // namespace talvanor
