#include "wartool/evolver/paired_comparison.h"

#include <gtest/gtest.h>

#include <random>

namespace talvanor::wartool {
namespace {

struct Trials {
  double kept_share = 0;
  double mean_states = 0;
};

// Runs the test to its verdict `trials` times on differences drawn as the
// paired battles of two armies give them: normal, with the mean gain of the
// changed army and the spread of one start state's luck.
Trials RunTrials(double gain, double spread, int trials, const SequentialSettings& settings = {}) {
  std::mt19937_64 random(12345);
  std::normal_distribution<double> difference(gain, spread);
  int kept = 0;
  int64_t states = 0;
  for (int t = 0; t < trials; ++t) {
    PairedComparison test(settings);
    while (test.verdict() == Verdict::kUndecided) test.Add(difference(random));
    kept += test.verdict() == Verdict::kKeep;
    states += test.states();
  }
  return {static_cast<double>(kept) / trials, static_cast<double>(states) / trials};
}

// The test's promises against pairs whose true difference is known: a change
// no better is kept about as often as the false-keep chance allows (5%, less
// where the look after every state overshoots the bound), one clearly better
// is always kept and one clearly worse always dropped, both long before a
// change of equal strength is told apart.
TEST(PairedComparisonTest, KeepsAndDropsAtTheRatesItPromises) {
  struct Case {
    const char* pair;
    double gain;
    double low_share, high_share;  // of the changes kept
    double most_states;            // on average to a verdict
  };
  const Case cases[] = {
      {"equal", 0, 0.01, 0.07, 4096},
      {"better by the gain asked", 1, 0.90, 1, 4096},
      {"clearly better", 6, 1, 1, 400},
      {"clearly worse", -6, 0, 0, 400},
      {"slightly worse", -1, 0, 0.005, 2000},
  };
  SequentialSettings settings;
  settings.gain = 1;
  settings.max_states = 4096;
  for (const Case& c : cases) {
    const Trials trials = RunTrials(c.gain, 15, 800, settings);
    EXPECT_GE(trials.kept_share, c.low_share) << c.pair;
    EXPECT_LE(trials.kept_share, c.high_share) << c.pair;
    EXPECT_LE(trials.mean_states, c.most_states) << c.pair;
  }
}

TEST(PairedComparisonTest, NoVerdictBeforeTheSpreadIsKnownAndNoneAfterTheLimit) {
  SequentialSettings settings;
  settings.min_states = 20;
  settings.max_states = 100;
  PairedComparison clearly_better(settings);
  for (int i = 0; i < 19; ++i) clearly_better.Add(50);
  EXPECT_EQ(clearly_better.verdict(), Verdict::kUndecided);
  clearly_better.Add(50);
  EXPECT_EQ(clearly_better.verdict(), Verdict::kKeep);

  // Differences whose mean sits between "no better" and the gain: the test
  // cannot tell and drops the change at the limit.
  PairedComparison between(settings);
  for (int i = 0; i < 99; ++i) between.Add(i % 2 ? 30.5 : -29.5);
  EXPECT_EQ(between.verdict(), Verdict::kUndecided);
  between.Add(-29.5);
  EXPECT_EQ(between.verdict(), Verdict::kDrop);
}

// The same army on both sides, or a change that alters no battle: every
// difference is 0, which is no gain at all, dropped as soon as allowed.
TEST(PairedComparisonTest, DropsAChangeThatAltersNoBattle) {
  PairedComparison same({});
  while (same.verdict() == Verdict::kUndecided) same.Add(0);
  EXPECT_EQ(same.verdict(), Verdict::kDrop);
  EXPECT_EQ(same.states(), SequentialSettings{}.min_states);
}

}  // namespace
}  // namespace talvanor::wartool
