// Whole battles through the library: headless and observed runs agree, and
// battles on several threads at once give what they give alone.
#include <thread>

#include "tests/battle/rules/generated_army.h"
#include "tests/battle/rules/rules_fixture.h"

namespace talvanor::testing {
namespace {

struct Pairing {
  int south;
  int north;
  uint32_t start_state;
};

const Pairing kPairings[] = {{1, 2, 0x50000}, {2, 1, 0x123400}, {3, 3, 0xABCD00}, {4, 7, 0x000100},
                             {5, 6, 0xFFFF00}, {6, 2, 0x777700}, {7, 4, 0x4242FF}, {8, 1, 0x0000AB}};

bool SameOutcome(const Outcome& a, const Outcome& b) {
  return a.ending == b.ending && a.click_counter == b.click_counter && a.north_score == b.north_score &&
         a.south_score == b.south_score;
}

TEST(WholeBattleTest, AnObservedBattleIsTheSameBattle) {
  for (const Pairing& p : kPairings) {
    Battle headless(GeneratedArmy(p.south), GeneratedArmy(p.north), p.start_state);
    const Outcome outcome = headless.Run();
    Battle observed(GeneratedArmy(p.south), GeneratedArmy(p.north), p.start_state);
    RecordingObserver seen;
    while (observed.RunClick(seen) == Progress::kGoesOn) {
    }
    ASSERT_TRUE(observed.ending().has_value());
    EXPECT_TRUE(SameOutcome(observed.outcome(), outcome)) << p.south << " v " << p.north;
    EXPECT_EQ(FieldHash(observed.state()), FieldHash(headless.state()));
    EXPECT_EQ(observed.state().random_state, headless.state().random_state);
    EXPECT_TRUE(SameOutcome(PlayBattle(GeneratedArmy(p.south), GeneratedArmy(p.north), p.start_state), outcome));
    EXPECT_GT(seen.steps, 0);
  }
}

TEST(WholeBattleTest, CodesStayValidAndScoresOnlyGrow) {
  for (const Pairing& p : kPairings) {
    Battle battle(GeneratedArmy(p.south), GeneratedArmy(p.north), p.start_state);
    float north = 0;
    float south = 0;
    Progress progress = Progress::kGoesOn;
    while (progress == Progress::kGoesOn) {
      progress = battle.RunClick();
      const BattleState& b = battle.state();
      for (float c : b.cells) ASSERT_TRUE(c == 0 || (c >= 1 && c <= 18) || (c >= 51 && c <= 68)) << c;
      ASSERT_GE(b.north_score, north);
      ASSERT_GE(b.south_score, south);
      north = b.north_score;
      south = b.south_score;
    }
    EXPECT_EQ(progress, Progress::kEnded);
    EXPECT_LE(battle.state().click_counter, 150);
  }
}

TEST(WholeBattleTest, BattlesOnSeveralThreadsAtOnceGiveWhatTheyGiveAlone) {
  std::vector<Outcome> alone;
  for (const Pairing& p : kPairings) alone.push_back(PlayBattle(GeneratedArmy(p.south), GeneratedArmy(p.north), p.start_state));
  constexpr int kThreads = 4;
  constexpr int kRounds = 3;
  std::vector<std::vector<Outcome>> together(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&together, t] {
      for (int round = 0; round < kRounds; ++round) {
        for (const Pairing& p : kPairings) {
          together[t].push_back(PlayBattle(GeneratedArmy(p.south), GeneratedArmy(p.north), p.start_state));
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const auto& outcomes : together) {
    ASSERT_EQ(outcomes.size(), alone.size() * kRounds);
    for (size_t i = 0; i < outcomes.size(); ++i) EXPECT_TRUE(SameOutcome(outcomes[i], alone[i % alone.size()])) << i;
  }
}

}  // namespace
}  // namespace talvanor::testing
