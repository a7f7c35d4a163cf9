/*
 * Tests the scorer, which plays one pairing of army files over a set of start states and tallies
 * per ending the state count, weight, first state and clicks. Results are compared with each
 * other, with statistics, and with the real battle program. BattleProgram copies the game's data
 * files into a scratch folder, writes both armies, runs the program under a given seed and reads
 * the ending and click count from the trace's last line. This lets a seed the scorer prints be
 * replayed. ScoringTest shares one Scorer and one exact duel across tests, since the exact run
 * plays every start state.
 */
#include "battle/scoring/scoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "battle/shell/vostrel.h"
#include "platform/machine.h"
#include "tests/support/test_support.h"
#include "tests/battle/scoring/scoring_fixtures.h"

namespace talvanor::scoring {
namespace {

using testing::DuelNorth;
using testing::DuelSouth;
using testing::RushNorth;

// Compares everything a result tallies, per ending and in total, so two runs agree only if every
// state ended the same way with the same clicks.
void ExpectSameResult(const PairingResult& a, const PairingResult& b) {
  for (int e = 0; e < kEndings; ++e) {
    EXPECT_EQ(a.endings[e].states, b.endings[e].states) << e;
    EXPECT_EQ(a.endings[e].weight, b.endings[e].weight) << e;
    EXPECT_EQ(a.endings[e].first, b.endings[e].first) << e;
  }
  EXPECT_EQ(a.states, b.states);
  EXPECT_EQ(a.weight, b.weight);
  EXPECT_EQ(a.clicks, b.clicks);
  EXPECT_EQ(a.longest, b.longest);
}

// The battle program in a copy of the game folder: a battle started as a
// tournament battle with a TALVANOR_SEED, read back from its trace.
class BattleProgram {
 public:
  BattleProgram() {
    for (const auto& entry : std::filesystem::directory_iterator(TALVANOR_GAME_DIR)) {
      const std::string ext = entry.path().extension().string();
      // Only the .grf files and snd.dat are copied from the game folder.
      if (ext == ".grf" || entry.path().filename() == "snd.dat") {
        std::filesystem::copy_file(entry.path(), dir_.path() / entry.path().filename());
      }
    }
  }

  // The ending and click counter of the trace's last line ("end REASON click N ...").
  struct Fought {
    std::string reason;
    float clicks = -1;
  };

  Fought Fight(const ArmyFile& south, const ArmyFile& north, const std::string& seed) {
    const auto south_bytes = south.ToBytes();
    const auto north_bytes = north.ToBytes();
    dir_.Write("SOUTH.WAR", std::string(south_bytes.begin(), south_bytes.end()));
    dir_.Write("NORTH.WAR", std::string(north_bytes.begin(), north_bytes.end()));
    // The old trace is deleted first, so a run that writes none leaves reason empty and clicks at
    // -1 instead of the previous battle's result.
    std::filesystem::remove(dir_.path() / "trace");
    MachineOptions options;
    options.seed = MachineOptions::ParseSeed(seed);
    options.trace_path = (dir_.path() / "trace").string();
    auto machine = Machine::ForTest(dir_.path(), options);
    machine->set_command_tail("SOUTH.WAR NORTH.WAR 0 2 1");
    Vostrel program(*machine);
    // Finishing the program throws ProgramEnded, which is caught here as the normal way out.
    try {
      ProgramStart(program);
    } catch (const ProgramEnded&) {
    }
    std::istringstream trace(dir_.Read("trace"));
    std::string line, last;
    while (std::getline(trace, line)) last = line;
    std::istringstream words(last);
    std::string end, click;
    Fought fought;
    // Words of the last line "end REASON click N": "end" and "click" are read into dummies, and
    // the reason and N are kept.
    words >> end >> fought.reason >> click >> fought.clicks;
    return fought;
  }

 private:
  talvanor::testing::ScratchDir dir_;
};

class ScoringTest : public ::testing::Test {
 protected:
  // The exact odds of the duel, played once for all the tests.
  static const PairingResult& ExactDuel() {
    // Function-local statics are built on first use, once per test program, so the exact run is
    // paid for only once.
    static const PairingResult result = Shared().Play(DuelSouth(), DuelNorth(), StateSet::Exact());
    return result;
  }
  static const Scorer& Shared() {
    static const Scorer scorer;
    return scorer;
  }
};

TEST_F(ScoringTest, ExactOddsCountEveryStartStateOnceWithItsWeight) {
  const PairingResult& r = ExactDuel();
  EXPECT_EQ(r.states, static_cast<uint32_t>(kStartStates));
  // Exact weights sum to kDayHundredths, and states to kStartStates, with each state counted once.
  EXPECT_EQ(r.weight, kDayHundredths);
  uint32_t states = 0;
  uint64_t weight = 0;
  double shares = 0;
  int endings_seen = 0;
  BattleProgram program;
  for (Ending e : kAllEndings) {
    states += r[e].states;
    weight += r[e].weight;
    shares += r.Share(e);
    endings_seen += r[e].states > 0;
    // The seed printed for an ending replays such a battle in the battle program.
    if (r[e].first >= 0) {
      const std::string seed = Shared().weights().ReplaySeed(r[e].first);
      EXPECT_EQ(program.Fight(DuelSouth(), DuelNorth(), seed).reason, EndingName(e)) << "TALVANOR_SEED=" << seed;
    }
  }
  EXPECT_EQ(states, r.states);
  EXPECT_EQ(weight, r.weight);
  EXPECT_NEAR(shares, 1, 1e-12);
  EXPECT_GE(endings_seen, 2);
  // Every ending falls under exactly one of south win, north win or draw, so the three shares sum
  // to 1.
  EXPECT_NEAR(r.SouthWin() + r.NorthWin() + r.Draw(), 1, 1e-12);
  EXPECT_LE(r.MeanClicks(), r.longest);
}

TEST_F(ScoringTest, SameResultsForAnyNumberOfThreads) {
  const ArmyFile armies[] = {DuelSouth(), DuelNorth(), RushNorth()};
  const Pairing pairings[] = {{0, 1}, {1, 0}, {0, 2}, {2, 1}};
  const StateSet states = StateSet::Sample(2000);
  // The results must match the single-threaded run field by field, including each ending's first
  // state, so splitting the work must not change which state is recorded first.
  const auto one = Scorer(1).Play(armies, pairings, states);
  for (int threads : {2, 3}) {
    const auto many = Scorer(threads).Play(armies, pairings, states);
    ASSERT_EQ(many.size(), one.size());
    for (size_t i = 0; i < one.size(); ++i) ExpectSameResult(many[i], one[i]);
  }
}

// The battles the tool counts are the battles the battle program fights when
// started with the seed the tool prints: the program's own start, seeding and
// endings. Tallied one by one, they give the tool's odds of the same states.
TEST_F(ScoringTest, OddsTalliedFromTheBattleProgramAgree) {
  // A spread of start states and the first of each ending of a sample.
  std::vector<uint16_t> states;
  // The factor 4099 spreads sixteen states over the range: i = 1 gives 4099, i = 15 gives 61485.
  // The firsts of the sample's endings are added so that at least two endings are replayed.
  for (int i = 0; i < 16; ++i) states.push_back(static_cast<uint16_t>(i * 4099 % kStartStates));
  const PairingResult sample = Shared().Play(DuelSouth(), DuelNorth(), StateSet::Sample(4096));
  for (Ending e : kAllEndings) {
    if (sample[e].first >= 0) states.push_back(static_cast<uint16_t>(sample[e].first));
  }
  ASSERT_GE(states.size(), 18u);
  BattleProgram program;
  PairingResult tally;
  for (int k : states) {
    const BattleProgram::Fought fought = program.Fight(DuelSouth(), DuelNorth(), Shared().weights().ReplaySeed(k));
    const auto ending = std::find_if(kAllEndings.begin(), kAllEndings.end(),
                                     [&](Ending e) { return EndingName(e) == fought.reason; });
    ASSERT_NE(ending, kAllEndings.end()) << "start state " << k << " ended " << fought.reason;
    // The tally is built with the same weights the scorer uses; the two trailing zeros of the
    // Outcome are left at zero for the tally.
    tally.Add(k, Shared().weights().weight(k), Outcome{*ending, fought.clicks, 0, 0});
  }
  // StateSet::Listed keeps the list as given, duplicates included, so both sides count the same
  // states.
  ExpectSameResult(tally, Shared().Play(DuelSouth(), DuelNorth(), StateSet::Listed(states)));
}

TEST(StateSetTest, SamplesSpreadEvenly) {
  const StateSet four = StateSet::Sample(4);
  EXPECT_FALSE(four.exact());
  // Sample(n) takes state floor(i·kStartStates / n): with 4 that gives 0, 16384 and 49152, and
  // with 3 it gives 21845 and 43690 after rounding down.
  EXPECT_EQ(four.StateNumber(0), 0);
  EXPECT_EQ(four.StateNumber(1), 16384);
  EXPECT_EQ(four.StateNumber(3), 49152);
  const StateSet three = StateSet::Sample(3);
  EXPECT_EQ(three.StateNumber(1), 21845);
  EXPECT_EQ(three.StateNumber(2), 43690);
  EXPECT_TRUE(StateSet::Sample(kStartStates).exact());
  EXPECT_TRUE(StateSet::Exact().exact());
  EXPECT_EQ(StateSet::Exact().StateNumber(65535), 65535);
  const StateSet listed = StateSet::Listed({7, 7, 300});
  EXPECT_EQ(listed.size(), 3);
  EXPECT_EQ(listed.StateNumber(2), 300);
  // A sample of zero states, a negative count, or more states than exist is refused, and so is an
  // empty list.
  for (int bad : {0, -1, kStartStates + 1}) EXPECT_THROW(StateSet::Sample(bad), std::invalid_argument) << bad;
  EXPECT_THROW(StateSet::Listed({}), std::invalid_argument);
}

TEST(WilsonIntervalTest, KnownIntervals) {
  struct Case {
    double share;
    int n;
    double low, high;
  };
  // These bounds fit the Wilson score interval at z = 1.96. For share 0 of 10, the high bound is
  // z² / (n + z²) = 3.8416 / 13.8416 ≈ 0.2775.
  const Case cases[] = {
      {0.5, 100, 0.403832, 0.596168},
      {0.0, 10, 0.0, 0.277533},
      {1.0, 10, 0.722467, 1.0},
      {0.2, 1000, 0.176377, 0.225919},
  };
  for (const Case& c : cases) {
    const Interval i = WilsonInterval(c.share, c.n);
    EXPECT_NEAR(i.low, c.low, 1e-6) << c.share << " of " << c.n;
    EXPECT_NEAR(i.high, c.high, 1e-6) << c.share << " of " << c.n;
  }
}

// A sample's intervals hold the exact shares (for this pairing and sample).
TEST_F(ScoringTest, SampleIntervalsHoldTheExactShares) {
  const StateSet sample = StateSet::Sample(2000);
  const PairingResult estimate = Shared().Play(DuelSouth(), DuelNorth(), sample);
  EXPECT_EQ(estimate.states, 2000u);
  for (Ending e : kAllEndings) {
    // n is the sample's size, the number of battles behind each share.
    const Interval i = WilsonInterval(estimate.Share(e), sample.size());
    EXPECT_LE(i.low, ExactDuel().Share(e)) << EndingName(e);
    EXPECT_GE(i.high, ExactDuel().Share(e)) << EndingName(e);
  }
}

TEST_F(ScoringTest, SuiteScoreIsThePointsOfBothSides) {
  const ArmyFile suite[] = {DuelNorth(), RushNorth()};
  const StateSet states = StateSet::Sample(500);
  const SuiteResult r = ScoreAgainstSuite(Shared(), DuelSouth(), suite, states);
  ASSERT_EQ(r.as_south.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    ExpectSameResult(r.as_south[i], Shared().Play(DuelSouth(), suite[i], states));
    ExpectSameResult(r.as_north[i], Shared().Play(suite[i], DuelSouth(), states));
  }
  // Each suite army is met once as north and once as south, so four games are possible. Score is
  // the percent of 4 · kPointsForWin, which makes a sweep of all four games score 100.
  const double points = r.as_south[0].SouthPoints() + r.as_north[0].NorthPoints() + r.as_south[1].SouthPoints() +
                        r.as_north[1].NorthPoints();
  EXPECT_NEAR(r.Score(), 100 * points / (4 * kPointsForWin), 1e-9);

  // Several armies in one queue score as each alone.
  const ArmyFile armies[] = {DuelSouth(), RushNorth()};
  const auto both = ScoreAgainstSuite(Shared(), armies, suite, states);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_DOUBLE_EQ(both[0].Score(), r.Score());
  EXPECT_DOUBLE_EQ(both[1].Score(), ScoreAgainstSuite(Shared(), RushNorth(), suite, states).Score());
}

TEST_F(ScoringTest, StopsWhenAskedAndReportsProgress) {
  uint64_t last_done = 0;
  uint64_t last_total = 0;
  PlayControl control;
  // The progress callback gets states done and states in total; done must never fall, and the last
  // call must report all 300 of 300.
  control.progress = [&](uint64_t done, uint64_t total) {
    EXPECT_GE(done, last_done);
    last_done = done;
    last_total = total;
  };
  Shared().Play(DuelSouth(), DuelNorth(), StateSet::Sample(300), control);
  EXPECT_EQ(last_done, 300u);
  EXPECT_EQ(last_total, 300u);

  PlayControl stop;
  // A stopping callback that answers true right away makes Play throw ScoringStopped instead of
  // returning a partial result.
  stop.stopping = [] { return true; };
  EXPECT_THROW(Shared().Play(DuelSouth(), DuelNorth(), StateSet::Exact(), stop), ScoringStopped);
}

}  // namespace
}  // namespace talvanor::scoring
