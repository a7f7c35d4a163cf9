#include "wartool/evolver/evolver.h"

#include <gtest/gtest.h>

#include "wartool/evolver/army_mutation.h"

namespace talvanor::wartool {
namespace {

// A suite stand-in whose battles are easy to reason about: an army wins from
// start state k when k's threshold (a scrambled number 0-39) lies below its
// count of kind-17 pieces, and loses otherwise.
class KindCountScoring : public SuiteScoring {
 public:
  std::vector<double> SampleScores(std::span<const ArmyFile> armies, const StateSample& sample) override {
    std::vector<double> scores;
    for (const ArmyFile& army : armies) {
      int won = 0;
      const int count = Count(army);
      for (int i = 0; i < sample.count; ++i) won += Wins(count, static_cast<uint16_t>(sample.StateNumber(i)));
      scores.push_back(100.0 * won / sample.count);
    }
    sampled_states += static_cast<int64_t>(armies.size()) * sample.count;
    now += seconds_per_state * static_cast<double>(armies.size()) * sample.count;
    return scores;
  }
  std::optional<double> ExactScore(const ArmyFile& army, const std::function<bool()>& stopping,
                                   const std::function<void(double)>& progress) override {
    int won = 0;
    const int count = Count(army);
    for (int k = 0; k < kStartStates; ++k) {
      if (k % 16384 == 0) {
        now += seconds_per_state * 16384;
        if (stopping()) return std::nullopt;
        progress(k / static_cast<double>(kStartStates));
      }
      won += Wins(count, static_cast<uint16_t>(k));
    }
    ++exact_scores;
    return 100.0 * won / kStartStates;
  }
  static double Exact(const ArmyFile& army) {
    KindCountScoring scoring;
    return *scoring.ExactScore(army, [] { return false; }, [](double) {});
  }

  int64_t sampled_states = 0;
  int exact_scores = 0;
  // A clock that runs with the work done, when seconds_per_state is set.
  double now = 0;
  double seconds_per_state = 0;

 private:
  static int Count(const ArmyFile& army) {
    int count = 0;
    for (float code : army.cells) count += code == 17;
    return count;
  }
  static bool Wins(int count, uint16_t k) { return static_cast<int>((k * 2654435761u >> 7) % 40) < count; }
};

class Recorder : public EvolveObserver {
 public:
  void OnProgress(const EvolveStatus& status) override { last = status; ++progress_reports; }
  void OnClimb(const ClimbPoint& point, const ArmyFile& best) override { climb.push_back({point, best}); }
  EvolveStatus last;
  int progress_reports = 0;
  std::vector<std::pair<ClimbPoint, ArmyFile>> climb;
};

ArmyFile Start() {
  ArmyFile army;
  army.cell(1, 20) = 9;
  for (int column = 1; column <= 10; ++column) army.cell(20, column) = 11;
  army.author = std::string("Evolver test") + std::string(9, ' ');
  army.wins = 5;
  army.losses = 3;
  return army;
}

EvolveSettings Small(uint64_t seed, int generations) {
  EvolveSettings settings;
  settings.seed = seed;
  settings.generations = generations;
  settings.candidates = 6;
  settings.screen_states = 64;
  settings.verify_states = 512;
  settings.screening_per_exact = 0.05;
  return settings;
}

struct EvolveRun {
  EvolveResult result;
  Recorder recorder;
  int exact_scores = 0;
};

EvolveRun Evolve(const EvolveSettings& settings, std::function<bool()> stop = [] { return false; }) {
  KindCountScoring scoring;
  double now = 0;
  Evolver evolver(scoring, settings, [&now] { return now += 0.001; });
  EvolveRun run;
  run.result = evolver.Run(Start(), stop, run.recorder);
  run.exact_scores = scoring.exact_scores;
  return run;
}

TEST(EvolverTest, ClimbsOnlyByExactlyConfirmedImprovements) {
  const EvolveRun run = Evolve(Small(3, 300));
  const auto& climb = run.recorder.climb;
  ASSERT_GE(climb.size(), 3u) << "the stand-in suite rewards every added kind 17";
  EXPECT_EQ(climb.front().first.generation, 0);
  EXPECT_EQ(climb.front().first.score, KindCountScoring::Exact(Start()));
  for (size_t i = 0; i < climb.size(); ++i) {
    const auto& [point, army] = climb[i];
    EXPECT_EQ(point.score, KindCountScoring::Exact(army)) << i;
    EXPECT_EQ(EvolvableProblem(army), "") << i;
    EXPECT_EQ(army.author, Start().author);
    EXPECT_EQ(army.wins, 0);
    EXPECT_EQ(army.losses, 0);
    if (i > 0) {
      EXPECT_GT(point.score, climb[i - 1].first.score) << i;
    }
  }
  const EvolveResult& result = run.result;
  EXPECT_EQ(result.best.cells, climb.back().second.cells);
  EXPECT_EQ(*result.status.best_score, climb.back().first.score);
  EXPECT_EQ(*result.status.start_score, climb.front().first.score);
  EXPECT_EQ(result.status.generation, 300);
  EXPECT_EQ(result.status.tried, 300 * 6);
  EXPECT_EQ(result.status.exact + 1, run.exact_scores);
  EXPECT_GE(result.status.exact, static_cast<int64_t>(climb.size() - 1));
  EXPECT_FALSE(result.stopped);
}

TEST(EvolverTest, SameSeedSameBestArmy) {
  const EvolveRun a = Evolve(Small(11, 120));
  const EvolveRun b = Evolve(Small(11, 120));
  const EvolveRun other = Evolve(Small(12, 120));
  EXPECT_EQ(a.result.best.cells, b.result.best.cells);
  EXPECT_EQ(a.result.status.exact, b.result.status.exact);
  ASSERT_EQ(a.result.climb.size(), b.result.climb.size());
  for (size_t i = 0; i < a.result.climb.size(); ++i) {
    EXPECT_EQ(a.result.climb[i].generation, b.result.climb[i].generation);
  }
  EXPECT_NE(a.result.best.cells, other.result.best.cells);
}

TEST(EvolverTest, StopsWhenToldAndKeepsTheBestSoFar) {
  struct Case {
    const char* when;
    int stop_after_calls;  // calls of the stop question before it answers yes
    bool start_scored;
  };
  for (const Case& c : {Case{"during the start's exact score", 2, false}, Case{"while climbing", 400, true}}) {
    int calls = 0;
    const EvolveRun run = Evolve(Small(5, 100000), [&] { return ++calls > c.stop_after_calls; });
    EXPECT_TRUE(run.result.stopped) << c.when;
    EXPECT_EQ(run.result.status.start_score.has_value(), c.start_scored) << c.when;
    EXPECT_EQ(EvolvableProblem(run.result.best), "") << c.when;
    EXPECT_LT(run.result.status.generation, 100000) << c.when;
    if (!c.start_scored) {
      EXPECT_EQ(run.result.best.cells, Start().cells);
      EXPECT_TRUE(run.result.climb.empty());
    } else {
      EXPECT_EQ(run.result.best.cells, run.recorder.climb.back().second.cells);
    }
  }
}

TEST(EvolverTest, StopsAtTheTimeLimitAndCountsTheTimeLeft) {
  KindCountScoring scoring;
  double now = 0;
  EvolveSettings settings = Small(2, 0);
  settings.generations.reset();
  settings.seconds = 5;
  Evolver evolver(scoring, settings, [&now] { return now += 0.01; });
  Recorder recorder;
  const EvolveResult result = evolver.Run(Start(), [] { return false; }, recorder);
  EXPECT_FALSE(result.stopped);
  EXPECT_GE(result.status.seconds, 5);
  EXPECT_GT(result.status.generation, 10);
  EXPECT_NEAR(*recorder.last.seconds_left, 0, 0.05);
}

// Screening that alone never calls for an exact score: at the end of its
// generations the run still scores its challenger exactly.
TEST(EvolverTest, ScoresTheLastChallengerExactlyWhenTheGenerationsRunOut) {
  EvolveSettings settings = Small(6, 100);
  settings.screening_per_exact = 1000;
  const EvolveRun run = Evolve(settings);
  ASSERT_EQ(run.result.climb.size(), 2u);
  EXPECT_EQ(run.result.climb[1].generation, 100);
  EXPECT_GT(run.result.climb[1].score, run.result.climb[0].score);
  EXPECT_EQ(run.result.status.exact, 1);
}

// With a time limit and screening that alone would never call for an exact
// score, the challenger is still scored exactly while there is time.
TEST(EvolverTest, ScoresTheChallengerExactlyBeforeTheTimeRunsOut) {
  KindCountScoring scoring;
  scoring.seconds_per_state = 1e-4;  // an exact score takes 6.6 s, a generation 0.045 s
  EvolveSettings settings = Small(4, 0);
  settings.generations.reset();
  settings.seconds = 30;
  settings.screening_per_exact = 1000;
  Evolver evolver(scoring, settings, [&scoring] { return scoring.now; });
  Recorder recorder;
  const EvolveResult result = evolver.Run(Start(), [] { return false; }, recorder);
  ASSERT_EQ(result.climb.size(), 2u);
  EXPECT_GT(result.climb[1].score, result.climb[0].score);
  EXPECT_LT(result.climb[1].seconds, 30);
  EXPECT_GT(result.climb[1].seconds, 25);
  EXPECT_EQ(result.status.exact, 1);
}

}  // namespace
}  // namespace talvanor::wartool
