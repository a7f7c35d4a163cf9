#include "wartool/evolver/evolver.h"

#include <gtest/gtest.h>

#include "wartool/evolver/army_mutation.h"

namespace talvanor::wartool {
namespace {

// A suite stand-in whose battles are easy to reason about: on each start
// state an army fights sixteen battles, each won with a chance that grows with
// its count of kind-17 pieces (20% and 5 points more a piece unless told
// otherwise), decided by a hash of the army's cells and the state, so that
// two armies of the same count are of equal strength but meet different luck.
// With shared luck the draws hang on the state alone, as a start state's luck
// falls on every army that plays it. On a peak, up to eight kind-16 pieces
// are worth 6 points each too, but an army of both kinds loses 40: an army of
// eight kind 16 stands on a peak that no small change leaves upwards.
class KindCountScoring : public SuiteScoring {
 public:
  explicit KindCountScoring(int permille_per_piece = 50, bool shared_luck = false, bool peak = false)
      : permille_per_piece_(permille_per_piece), shared_luck_(shared_luck), peak_(peak) {}

  std::vector<std::vector<float>> StateScores(std::span<const ArmyFile> armies,
                                              std::span<const uint16_t> states) override {
    std::vector<std::vector<float>> scores;
    for (const ArmyFile& army : armies) {
      scores.emplace_back();
      for (const uint16_t k : states) scores.back().push_back(StateScore(army, k));
    }
    sampled_states += static_cast<int64_t>(armies.size() * states.size());
    now += seconds_per_state * static_cast<double>(armies.size() * states.size());
    return scores;
  }
  std::optional<ExactScore> Exact(const ArmyFile& army, const std::function<bool()>& stopping,
                                  const std::function<void(double)>& progress) override {
    ExactScore exact;
    double sum = 0;
    for (int k = 0; k < kStartStates; ++k) {
      if (k % 16384 == 0) {
        now += seconds_per_state * 16384;
        if (stopping()) return std::nullopt;
        progress(k / static_cast<double>(kStartStates));
      }
      exact.states.push_back(StateScore(army, static_cast<uint16_t>(k)));
      sum += exact.states.back();
    }
    ++exact_scores;
    exact.score = sum / kStartStates;
    return exact;
  }
  static double ExactOf(const ArmyFile& army) {
    KindCountScoring scoring;
    return scoring.Exact(army, [] { return false; }, [](double) {})->score;
  }

  int64_t sampled_states = 0;
  int exact_scores = 0;
  // A clock that runs with the work done, when seconds_per_state is set.
  double now = 0;
  double seconds_per_state = 0;

 private:
  float StateScore(const ArmyFile& army, uint16_t k) const {
    int count = 0;
    int sixteens = 0;
    uint64_t hash = 1469598103934665603ULL;
    for (const float code : army.cells) {
      count += code == 17;
      sixteens += code == 16;
      hash = (hash ^ static_cast<uint64_t>(code)) * 1099511628211ULL;
    }
    int chance = std::min(1000, 200 + permille_per_piece_ * count);
    if (peak_) chance += 60 * std::min(sixteens, 8) - (sixteens > 0 && count > 0 ? 400 : 0);
    int won = 0;
    for (uint64_t b = 0; b < 16; ++b) {
      SearchRandom draw((shared_luck_ ? 0 : hash) ^ (uint64_t{k} << 8) ^ b);
      won += draw.Below(1000) < chance;
    }
    return 6.25f * static_cast<float>(won);
  }

  int permille_per_piece_;
  bool shared_luck_;
  bool peak_;
};

class Recorder : public EvolveObserver {
 public:
  void OnProgress(const EvolveStatus& status) override { last = status; ++progress_reports; }
  void OnClimb(const ClimbPoint& point, const ArmyFile& best) override { climb.push_back({point, best}); }
  void OnEvent(const std::string& line) override { events.push_back(line); }
  EvolveStatus last;
  int progress_reports = 0;
  std::vector<std::pair<ClimbPoint, ArmyFile>> climb;
  std::vector<std::string> events;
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

// The start army with `titans` kind-17 pieces in place of its row of kind 11.
ArmyTemplate WithTitans(const char* name, int titans, int row) {
  ArmyTemplate t{name, Start()};
  for (int column = 1; column <= titans; ++column) t.army.cell(row, column) = 17;
  return t;
}

// The start army with one of its pieces elsewhere: of the same strength in
// the stand-in suite, with other luck.
ArmyTemplate Moved() {
  ArmyTemplate t{"moved", Start()};
  std::swap(t.army.cell(20, 1), t.army.cell(15, 1));
  return t;
}

EvolveSettings Small(uint64_t seed, int generations) {
  EvolveSettings settings;
  settings.seed = seed;
  settings.generations = generations;
  settings.candidates = 6;
  settings.round_states = 16;
  settings.screening_per_exact = 0.05;
  return settings;
}

struct EvolveRun {
  EvolveResult result;
  Recorder recorder;
  int exact_scores = 0;
};

EvolveRun Evolve(const EvolveSettings& settings, std::function<bool()> stop = [] { return false; },
               KindCountScoring scoring = KindCountScoring(), const ArmyFile& start = Start()) {
  double now = 0;
  Evolver evolver(scoring, settings, [&now] { return now += 0.001; });
  EvolveRun run;
  run.result = evolver.Run(start, stop, run.recorder);
  run.exact_scores = scoring.exact_scores;
  return run;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(EvolverTest, ClimbsOnlyByExactlyConfirmedImprovements) {
  const EvolveRun run = Evolve(Small(3, 600));
  const auto& climb = run.recorder.climb;
  ASSERT_GE(climb.size(), 3u) << "the stand-in suite rewards every added kind 17";
  EXPECT_EQ(climb.front().first.generation, 0);
  EXPECT_TRUE(run.result.status.start_estimated) << "the start is told from the first confirmation";
  EXPECT_NEAR(climb.front().first.score, KindCountScoring::ExactOf(Start()), 1.5);
  for (size_t i = 0; i < climb.size(); ++i) {
    const auto& [point, army] = climb[i];
    if (i > 0) {
      EXPECT_EQ(point.score, KindCountScoring::ExactOf(army)) << i;
    }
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
  EXPECT_EQ(result.status.generation, 600);
  EXPECT_GE(result.status.kept, result.status.exact);
  EXPECT_GT(result.status.tried, result.status.kept);
  EXPECT_EQ(result.status.exact, run.exact_scores) << "the start army is never scored exactly";
  EXPECT_GE(result.status.exact, static_cast<int64_t>(climb.size() - 1));
  EXPECT_FALSE(result.stopped);
  // The log tells every verdict and why.
  EXPECT_TRUE(Contains(run.recorder.events, "the start army: about"));
  EXPECT_TRUE(Contains(run.recorder.events, ", no better"));
  EXPECT_TRUE(Contains(run.recorder.events, ", better; about"));
  EXPECT_TRUE(Contains(run.recorder.events, "confirmed: exact score"));
}

// Each kind-17 piece is worth 0.8 points, and the luck is shared: no change
// gains the first test's 2 points, and only a search that then asks for
// less climbs; never for less than the finest gain.
TEST(EvolverTest, AsksForSmallerGainsWhenNothingIsKept) {
  const auto no_stop = [] { return false; };
  EvolveSettings fixed = Small(5, 400);
  fixed.finer_after = 1 << 30;
  EvolveSettings finer = fixed;
  finer.finer_after = 60;
  finer.finest_gain = 1;
  const EvolveRun stays = Evolve(fixed, no_stop, KindCountScoring(8, true));
  const EvolveRun asks = Evolve(finer, no_stop, KindCountScoring(8, true));
  EXPECT_FALSE(Contains(stays.recorder.events, "now keeping gains"));
  EXPECT_TRUE(Contains(asks.recorder.events, "now keeping gains of 1.00 a state, after at most 8192 start states"))
      << Joined(asks.recorder.events);
  EXPECT_FALSE(Contains(asks.recorder.events, "now keeping gains of 0.50"));
  EXPECT_GT(*asks.result.status.best_score, *stays.result.status.best_score + 2);
}

// An army on a peak of its own: every change loses or gains nothing, even at
// the finest gain, and the templates are worse than it. Only a search that
// then climbs afresh from the best template gets past it; the best army
// stays the peak until the new climb is exactly better.
TEST(EvolverTest, ClimbsAfreshFromATemplateWhenNoChangeHelpsAtAll) {
  ArmyFile peak = Start();
  for (int column = 1; column <= 8; ++column) peak.cell(20, column) = 16;
  EvolveSettings stuck = Small(4, 900);
  stuck.finer_after = 30;
  stuck.finest_gain = 1;
  stuck.kinds = PlaceableKinds().set(16).set(17);
  stuck.templates = {WithTitans("few titans", 2, 19), WithTitans("titans", 4, 19)};
  stuck.fresh_climbs = false;
  EvolveSettings fresh = stuck;
  fresh.fresh_climbs = true;
  const KindCountScoring scoring(50, false, true);
  const EvolveRun stays = Evolve(stuck, [] { return false; }, scoring, peak);
  const EvolveRun climbs = Evolve(fresh, [] { return false; }, scoring, peak);

  ASSERT_TRUE(stays.result.status.best_score && stays.result.status.start_score);
  EXPECT_LT(*stays.result.status.best_score, *stays.result.status.start_score + 1.5) << Joined(stays.recorder.events);
  // The template that did better against the peak is climbed from first.
  const std::string events = Joined(climbs.recorder.events);
  const size_t titans = events.find("climbing afresh from the template titans, about ");
  ASSERT_NE(titans, std::string::npos) << events;
  EXPECT_LT(titans, events.find("climbing afresh from the template few titans")) << events;
  ASSERT_TRUE(climbs.result.status.best_score && climbs.result.status.start_score);
  EXPECT_GT(*climbs.result.status.best_score, *stays.result.status.best_score + 10);
  // The start's score is still the peak's, and every step of the climb is an
  // exact score above the one before.
  EXPECT_NEAR(*climbs.result.status.start_score, *stays.result.status.start_score, 1.5);
  for (size_t i = 1; i < climbs.result.climb.size(); ++i) {
    EXPECT_GT(climbs.result.climb[i].score, climbs.result.climb[i - 1].score) << i;
  }
  EXPECT_EQ(climbs.result.best.author, peak.author);
  EXPECT_EQ(climbs.result.best.wins, 0);
  // Kept gains add up beyond the top of the scale on the way to it; the
  // estimates stay on it.
  for (const ArchivedArmy& member : climbs.result.archive) EXPECT_LE(member.score, 100) << member.origin;
  for (const std::string& line : climbs.recorder.events) {
    const size_t about = line.find("better; about ");
    if (about != std::string::npos) {
      EXPECT_LE(std::stod(line.substr(about + 14)), 100) << line;
    }
  }
}

TEST(EvolverTest, SameSeedSameBestArmy) {
  const EvolveRun a = Evolve(Small(11, 200));
  const EvolveRun b = Evolve(Small(11, 200));
  const EvolveRun other = Evolve(Small(12, 200));
  EXPECT_EQ(a.result.best.cells, b.result.best.cells);
  EXPECT_EQ(a.result.status.exact, b.result.status.exact);
  EXPECT_EQ(a.recorder.events, b.recorder.events);
  ASSERT_EQ(a.result.climb.size(), b.result.climb.size());
  for (size_t i = 0; i < a.result.climb.size(); ++i) {
    EXPECT_EQ(a.result.climb[i].generation, b.result.climb[i].generation);
  }
  EXPECT_NE(a.result.best.cells, other.result.best.cells);
}

// Known pairs through the whole search: a template of the start army's
// strength (the same count of kind 17, elsewhere) against the start army,
// and one clearly stronger, each the first candidate of many seeded runs.
TEST(EvolverTest, KeepsAnEqualArmyRarelyAndAClearlyBetterOneAlways) {
  struct Case {
    const char* pair;
    ArmyTemplate candidate;
    int low_kept, high_kept;  // of the runs
  };
  const Case cases[] = {
      {"equal", Moved(), 0, 12},
      {"clearly better", WithTitans("better", 10, 19), 100, 100},
  };
  for (const Case& c : cases) {
    int kept = 0;
    for (uint64_t seed = 1; seed <= 100; ++seed) {
      EvolveSettings settings = Small(seed, 1000);
      settings.candidates = 1;
      settings.crossover_percent = 0;
      settings.templates = {c.candidate};
      KindCountScoring scoring;
      double now = 0;
      Evolver evolver(scoring, settings, [&now] { return now += 0.001; });
      int decided = 0;
      // Stops as soon as the template has its verdict.
      struct Watch : Recorder {
        int* decided;
        void OnEvent(const std::string& line) override {
          events.push_back(line);
          if (line.find("the template") != std::string::npos) ++*decided;
        }
      } watch;
      watch.decided = &decided;
      evolver.Run(Start(), [&decided] { return decided > 0; }, watch);
      kept += Contains(watch.events, "kept the template");
    }
    EXPECT_GE(kept, c.low_kept) << c.pair;
    EXPECT_LE(kept, c.high_kept) << c.pair;
  }
}

TEST(EvolverTest, TriesTemplatesFirstAndKeepsAnArchiveOfArmiesThatDiffer) {
  EvolveSettings settings = Small(8, 300);
  settings.templates = {WithTitans("some", 5, 19), WithTitans("many", 15, 18)};
  const EvolveRun run = Evolve(settings);
  // Both beat the start army; the one kept first becomes the army the
  // other is tried against, and "many" wins either way.
  EXPECT_TRUE(Contains(run.recorder.events, "kept the template many")) << Joined(run.recorder.events);
  EXPECT_TRUE(Contains(run.recorder.events, "the template some:")) << Joined(run.recorder.events);
  const std::vector<ArchivedArmy>& archive = run.result.archive;
  ASSERT_GE(archive.size(), 2u);
  EXPECT_LE(archive.size(), static_cast<size_t>(settings.archive_size));
  for (size_t i = 0; i < archive.size(); ++i) {
    EXPECT_EQ(EvolvableProblem(archive[i].army), "") << i;
    for (size_t j = i + 1; j < archive.size(); ++j) EXPECT_NE(archive[i].army.cells, archive[j].army.cells);
  }
  EXPECT_TRUE(Contains(run.recorder.events, "dropped rows ") || Contains(run.recorder.events, "kept rows "))
      << "armies crossed with the archive's";
}

TEST(EvolverTest, StopsWhenToldAndKeepsTheBestSoFar) {
  struct Case {
    const char* when;
    int stop_after_calls;  // calls of the stop question before it answers yes
    bool start_scored;
  };
  for (const Case& c : {Case{"before anything was confirmed", 2, false}, Case{"while climbing", 400, true}}) {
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

// Stopped after a change was kept but before its exact score: the best army
// stays the start, and the kept army is handed back apart, with its estimate.
TEST(EvolverTest, StoppedBeforeAConfirmationHandsBackTheKeptArmyApart) {
  EvolveSettings settings = Small(9, 100000);
  settings.screening_per_exact = 1000;
  KindCountScoring scoring;
  double now = 0;
  Evolver evolver(scoring, settings, [&now] { return now += 0.001; });
  Recorder recorder;
  const EvolveResult result =
      evolver.Run(Start(), [&recorder] { return Contains(recorder.events, ", better; about"); }, recorder);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.best.cells, Start().cells);
  ASSERT_TRUE(result.unconfirmed.has_value());
  EXPECT_NE(result.unconfirmed->army.cells, Start().cells);
  EXPECT_EQ(EvolvableProblem(result.unconfirmed->army), "");
  EXPECT_GT(result.unconfirmed->score, 20) << "the start's chance is 20%; the kept army's estimate is above";
  EXPECT_EQ(scoring.exact_scores, 0);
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

// Sampled work that alone never calls for an exact score: at the end of its
// rounds the run still scores the army it kept exactly; a run that kept
// nothing scores the start army, so that the best score is always exact.
TEST(EvolverTest, ScoresTheKeptArmyExactlyWhenTheRoundsRunOut) {
  EvolveSettings settings = Small(6, 200);
  settings.screening_per_exact = 1000;
  const EvolveRun run = Evolve(settings);
  ASSERT_EQ(run.result.climb.size(), 2u) << Joined(run.recorder.events);
  EXPECT_EQ(run.result.climb[1].generation, 200);
  EXPECT_GT(run.result.climb[1].score, run.result.climb[0].score);
  EXPECT_EQ(run.result.status.exact, 1);
  EXPECT_FALSE(run.result.unconfirmed.has_value());

  EvolveSettings nothing_kept = Small(6, 3);
  const EvolveRun short_run = Evolve(nothing_kept);
  EXPECT_EQ(short_run.result.status.kept, 0);
  ASSERT_EQ(short_run.result.climb.size(), 1u);
  EXPECT_FALSE(short_run.result.status.start_estimated);
  EXPECT_EQ(*short_run.result.status.best_score, KindCountScoring::ExactOf(Start()));
  EXPECT_EQ(short_run.exact_scores, 1);
}

// With a time limit and sampled work that alone would never call for an
// exact score, the army kept is scored exactly once the time runs out: the
// search keeps to the limit, the exact score that ends it runs past it.
TEST(EvolverTest, ScoresTheKeptArmyExactlyWhenTheTimeRunsOut) {
  KindCountScoring scoring;
  scoring.seconds_per_state = 1e-4;  // an exact score takes 6.6 s, a round 0.011 s
  EvolveSettings settings = Small(4, 0);
  settings.generations.reset();
  settings.seconds = 30;
  settings.screening_per_exact = 1000;
  Evolver evolver(scoring, settings, [&scoring] { return scoring.now; });
  Recorder recorder;
  const EvolveResult result = evolver.Run(Start(), [] { return false; }, recorder);
  ASSERT_EQ(result.climb.size(), 2u);
  EXPECT_GT(result.climb[1].score, result.climb[0].score);
  EXPECT_GT(result.climb[1].seconds, 30 + 6);
  EXPECT_LT(result.climb[1].seconds, 30 + 7);
  EXPECT_EQ(result.status.exact, 1);
}

}  // namespace
}  // namespace talvanor::wartool
