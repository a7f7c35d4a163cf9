// Whole battles through the library: headless and observed runs agree, and
// battles on several threads at once give what they give alone.
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <utility>

#include "battle/rules/cell_draws.h"
#include "battle/rules/piece_kinds.h"
#include "battle/rules/random_digit.h"

#include "tests/battle/rules/generated_army.h"
#include "tests/battle/rules/random_fields.h"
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

// The engine variables a turn leaves behind, bit for bit (a cell of a damaged
// file may be NaN).
bool SameTurnVariables(const BattleState& a, const BattleState& b) {
  const auto same = [](float u, float v) { return std::bit_cast<uint32_t>(u) == std::bit_cast<uint32_t>(v); };
  return same(a.step_result, b.step_result) && same(a.destination_content, b.destination_content) &&
         same(a.destination.x, b.destination.x) && same(a.destination.y, b.destination.y) &&
         same(a.piece_kind, b.piece_kind) && same(a.current.x, b.current.x) && same(a.current.y, b.current.y);
}

bool SameState(const BattleState& a, const BattleState& b) {
  return FieldHash(a) == FieldHash(b) && SameTurnVariables(a, b) && a.random_state == b.random_state &&
         a.random_digit == b.random_digit &&
         a.north_score == b.north_score && a.south_score == b.south_score && a.turn_counter == b.turn_counter &&
         a.axis_toggle == b.axis_toggle && a.click_counter == b.click_counter && a.scan_toggle == b.scan_toggle &&
         a.north_key.x == b.north_key.x && a.north_key.y == b.north_key.y && a.south_key.x == b.south_key.x &&
         a.south_key.y == b.south_key.y;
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

// A watcher that skips the scan's visits hears every other event in the same
// order, click by click, and the battle is the same to its last draw.
TEST(WholeBattleTest, WithoutVisitsTheEventsAndTheBattleAreTheSame) {
  auto without_visits = [](std::vector<std::string> events) {
    std::erase_if(events, [](const std::string& e) { return e.starts_with("visited"); });
    return events;
  };
  for (const Pairing& p : kPairings) {
    Battle watched(GeneratedArmy(p.south), GeneratedArmy(p.north), p.start_state);
    Battle unwatched(GeneratedArmy(p.south), GeneratedArmy(p.north), p.start_state);
    RecordingObserver all;
    RecordingObserver events;
    for (int click = 1;; ++click) {
      const Progress a = watched.RunClick(all);
      const Progress b = unwatched.RunClickWithoutVisits(events);
      ASSERT_EQ(a, b) << "click " << click;
      ASSERT_EQ(without_visits(all.events), events.events) << p.south << " v " << p.north << ", click " << click;
      ASSERT_EQ(FieldHash(watched.state()), FieldHash(unwatched.state())) << "click " << click;
      ASSERT_EQ(watched.state().random_state, unwatched.state().random_state);
      if (a != Progress::kGoesOn) break;
    }
    EXPECT_EQ(all.steps, events.steps);
    EXPECT_EQ(events.rows, 0);
    EXPECT_TRUE(SameOutcome(watched.outcome(), unwatched.outcome()));
  }
}

// Many battles of one pairing start from a copy of one placement: each is
// the battle placed afresh for its start state, to the last draw.
TEST(WholeBattleTest, ABattleWithAnotherStartStateIsThatBattlePlacedAfresh) {
  for (const Pairing& p : kPairings) {
    const Battle placed(GeneratedArmy(p.south), GeneratedArmy(p.north), 0x424200);
    for (const uint32_t start : {p.start_state, 0u, kRandomMask, GeneratorSteps(kRandomMask - 6)(0)}) {
      Battle fresh(GeneratedArmy(p.south), GeneratedArmy(p.north), start);
      Battle copied = placed.WithStartState(start);
      Progress a = Progress::kGoesOn;
      for (int click = 1; a == Progress::kGoesOn; ++click) {
        a = fresh.RunClick();
        ASSERT_EQ(copied.RunClick(), a) << p.south << " v " << p.north << " from " << start << ", click " << click;
        ASSERT_TRUE(SameState(std::as_const(copied).state(), std::as_const(fresh).state())) << "click " << click;
      }
      EXPECT_TRUE(SameOutcome(copied.outcome(), fresh.outcome()));
    }
    EXPECT_EQ(placed.state().click_counter, 0) << "the placement itself never runs";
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

// A click done the plain way, from the single rules: every cell in the order
// of the scan, its two draws and its digit, and the dispatch of every
// occupied cell. The battle's own click passes runs of empty cells, mines and
// barriers at once; it must come to the same.
Progress PlainClick(Battle& battle, BattleObserver& observer) {
  BattleState& b = battle.state();
  const bool forward = b.scan_toggle == 1;
  uint32_t s = b.random_state;
  for (int i = 0; i < kFieldCells; ++i) {
    const int index = forward ? i : kFieldCells - 1 - i;
    const int x = index % kFieldSize + 1;
    const int y = index / kFieldSize + 1;
    s = CellRandomState(s);
    b.random_state = s;
    b.random_digit = static_cast<float>(RandomDigit(s));
    b.current = {static_cast<float>(x), static_cast<float>(y)};
    if (b.cell(x, y) == 0) continue;
    if (const Progress p = battle.DispatchCell(observer); p != Progress::kGoesOn) return p;
  }
  b.scan_toggle = forward ? 2 : 1;
  b.click_counter += 1;
  return Progress::kGoesOn;
}

TEST(WholeBattleTest, AClickComesToWhatThePlainScanComesTo) {
  std::mt19937 random(2024);
  for (int round = 0; round < 24; ++round) {
    // Some start states lie just before the draw of 0, which a run must take cell by cell.
    const uint32_t start = round % 3 == 0 ? GeneratorSteps(kRandomMask - 2 * (random() % 2000))(0)
                                          : static_cast<uint32_t>(random()) & kRandomMask;
    const BattleState field = round % 4 == 3 ? PackedField(random) : CrowdedField(random, round % 2 == 0);
    Battle headless(start);
    Battle observed(start);
    Battle plain(start);
    for (Battle* battle : {&headless, &observed, &plain}) battle->state().cells = field.cells;
    RecordingObserver seen_observed;
    RecordingObserver seen_plain;
    for (int click = 0; click < 149; ++click) {
      const Progress a = headless.RunClick();
      const Progress b = observed.RunClick(seen_observed);
      const Progress c = PlainClick(plain, seen_plain);
      ASSERT_EQ(a, c) << "round " << round << " click " << click;
      ASSERT_EQ(b, c) << "round " << round << " click " << click;
      // Read through the const view, which keeps the masks the click carries
      // on to the next one (the other view makes it look at the field anew).
      ASSERT_TRUE(SameState(std::as_const(headless).state(), plain.state())) << "round " << round << " click " << click;
      ASSERT_TRUE(SameState(std::as_const(observed).state(), plain.state())) << "round " << round << " click " << click;
      ASSERT_EQ(headless.ending(), plain.ending());
      if (c != Progress::kGoesOn) break;
    }
    EXPECT_EQ(seen_observed.events, seen_plain.events) << "round " << round;
  }
}

}  // namespace
}  // namespace talvanor::testing
