// The compact battle plays Battle's battle: click for click on crowded,
// packed and generated fields, from start states beside the generator's draw
// of 0 too; fields it cannot hold are left to Battle.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>

#include "battle/rules/cell_draws.h"
#include "battle/rules/compact_battle.h"
#include "battle/rules/random_digit.h"

#include "tests/battle/rules/generated_army.h"
#include "tests/battle/rules/random_fields.h"

namespace talvanor::testing {
namespace {

// What the compact battle keeps, against a Battle's state. An empty cell may
// be -0 on the one side and 0 on the other, so cells compare as numbers.
::testing::AssertionResult SameKeptState(const BattleState& compact, const BattleState& plain) {
  // A wrong generator state is reported at once, since every later draw would differ anyway.
  if (compact.random_state != plain.random_state) return ::testing::AssertionFailure() << "generator state";
  std::string cells;
  int wrong = 0;
  for (int y = 1; y <= kFieldSize; ++y) {
    for (int x = 1; x <= kFieldSize; ++x) {
      // Because of the short circuit, wrong counts every differing cell, but only the first six
      // are spelled out. Compared with !=, a -0 cell equals a 0 cell.
      if (compact.cell(x, y) != plain.cell(x, y) && ++wrong <= 6) {
        cells += " " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(compact.cell(x, y)) +
                 " against " + std::to_string(plain.cell(x, y)) + ";";
      }
    }
  }
  // A std::map lists the differing variables in name order, which keeps failure messages stable.
  const std::map<std::string, std::pair<float, float>> variables = {
      {"scan toggle", {compact.scan_toggle, plain.scan_toggle}},
      {"click counter", {compact.click_counter, plain.click_counter}},
      {"north score", {compact.north_score, plain.north_score}},
      {"south score", {compact.south_score, plain.south_score}},
      {"axis toggle", {compact.axis_toggle, plain.axis_toggle}},
      {"turn counter", {compact.turn_counter, plain.turn_counter}},
      {"north key x", {compact.north_key.x, plain.north_key.x}},
      {"north key y", {compact.north_key.y, plain.north_key.y}},
      {"south key x", {compact.south_key.x, plain.south_key.x}},
      {"south key y", {compact.south_key.y, plain.south_key.y}},
  };
  // The report starts with the total number of wrong cells, followed by the ones listed.
  std::string differences = cells.empty() ? "" : std::to_string(wrong) + " cells:" + cells;
  for (const auto& [name, values] : variables) {
    if (values.first != values.second) {
      differences += " " + name + ": " + std::to_string(values.first) + " against " + std::to_string(values.second);
    }
  }
  if (!differences.empty()) return ::testing::AssertionFailure() << differences;
  return ::testing::AssertionSuccess();
}

// Places the two generated armies into a fresh state without making a Battle. The field therefore
// starts with its default variables.
BattleState PlacedField(int south, int north) {
  BattleState field;
  PlaceArmies(field, GeneratedArmy(south), GeneratedArmy(north));
  return field;
}

// Mines and barriers alone: nothing takes a turn, the battle is a draw at the
// time limit.
BattleState StillField(std::mt19937& random) {
  BattleState field;
  for (float& cell : field.cells) {
    const float still[] = {0, kNorthMine, kNorthBarrier, kSouthMine, kSouthBarrier};
    // Each cell is one of five values, chosen evenly: empty, or a mine or barrier of either side.
    cell = still[random() % 5];
  }
  return field;
}

// Counts the events of a battle by rule, to show what the rounds came to.
class RuleCounter final : public BattleObserver {
 public:
  // Each event kind's count is created at zero on its first increment. Reading counts[rule] for a
  // rule that never came up also yields 0.
  std::map<std::string, int> counts;

  void RowBegins(int) override {}
  void RowEnds(int) override {}
  void CellVisited(int, int) override {}
  // Always allowing the step means the observed battle never stops, so it can end only the way the
  // compact battle does.
  bool StepBegins() override { return true; }
  void PieceMoved(int, int, int, int, float) override { ++counts["moved"]; }
  void MoverDestroyed(int, int) override { ++counts["mover destroyed"]; }
  void ShellFlies(int, int, bool) override {}
  void ShellHits(int, int, int, int) override { ++counts["hit"]; }
  void TargetDestroyed(int, int) override { ++counts["destroyed"]; }
  void SelfDestructs(int, int) override { ++counts["self-destructs"]; }
  void NeighbourDestroyed(int, int) override { ++counts["neighbour"]; }
};

struct FieldCase {
  const char* name;
  // Takes the shared generator and the round number. Only the generated-armies case uses the
  // round, and the others ignore it.
  std::function<BattleState(std::mt19937&, int)> make;
};

// For generated armies, round r pairs army r % 9 in the south with (4r + 1) % 9 in the north;
// round 2, for example, gives 2 against 0.
const FieldCase kFieldCases[] = {
    {"crowded, key pieces", [](std::mt19937& r, int) { return CrowdedField(r, true, DamagedCodes::kNone); }},
    {"crowded, no key pieces", [](std::mt19937& r, int) { return CrowdedField(r, false, DamagedCodes::kNone); }},
    {"packed", [](std::mt19937& r, int) { return PackedField(r, DamagedCodes::kNone); }},
    {"generated armies", [](std::mt19937&, int round) { return PlacedField(round % 9, (round * 4 + 1) % 9); }},
    {"mines and barriers", [](std::mt19937& r, int) { return StillField(r); }},
};

// Random states, and states an even or odd number of single steps before
// the one whose next draw is 0: a run over it must go cell by cell.
uint32_t StartStateOf(std::mt19937& random, int round) {
  // Cases 0 and 1 lie an even or an odd number of single steps before the state whose next draw is
  // 0. Both are found by stepping from 0 almost a full period.
  switch (round % 3) {
    case 0:
      // For example, a draw of 5 gives kRandomMask - 10 steps from state 0.
      return GeneratorSteps(kRandomMask - 2 * static_cast<uint32_t>(random() % 3000))(0);
    case 1:
      return GeneratorSteps(kRandomMask - 1 - 2 * static_cast<uint32_t>(random() % 3000))(0);
    default:
      return static_cast<uint32_t>(random()) & kRandomMask;
  }
}

// Plays 12 rounds of each of the five field kinds. Each round runs a plain Battle and a
// CompactBattle from the same start state and cells, and compares them after every click until
// either stops.
TEST(CompactBattleTest, EveryClickLeavesWhatBattleLeaves) {
  std::mt19937 random(77);
  RuleCounter seen;  // what the plain battles showed, to know the rounds reached every rule
  std::set<Ending> endings;
  for (const FieldCase& field_case : kFieldCases) {
    for (int round = 0; round < 12; ++round) {
      const uint32_t start = StartStateOf(random, round);
      const BattleState field = field_case.make(random, round);
      Battle plain(start);
      plain.state().cells = field.cells;
      // Every field made here holds only piece codes, so each one must have a compact form.
      const std::optional<CompactField> compact_field = CompactField::Of(field);
      ASSERT_TRUE(compact_field.has_value()) << field_case.name;
      CompactBattle compact(*compact_field, start);
      for (int click = 0;; ++click) {
        // The plain battle reports its events to seen, so the rule counts come from the very
        // battles being compared.
        const Progress expected = plain.RunClickWithoutVisits(seen);
        ASSERT_EQ(compact.RunClick(), expected) << field_case.name << " round " << round << " click " << click;
        ASSERT_TRUE(SameKeptState(compact.State(), plain.state()))
            << field_case.name << " round " << round << " click " << click;
        if (expected != Progress::kGoesOn) break;
      }
      ASSERT_EQ(compact.ending(), plain.ending()) << field_case.name << " round " << round;
      const Outcome a = compact.outcome();
      const Outcome b = plain.outcome();
      EXPECT_EQ(a.click_counter, b.click_counter);
      EXPECT_EQ(a.north_score, b.north_score);
      EXPECT_EQ(a.south_score, b.south_score);
      // The endings of all 60 plain battles are gathered to check, after the loops, that each kind
      // came up.
      endings.insert(*plain.ending());
    }
  }
  EXPECT_EQ(endings.size(), 5u) << "every kind of ending came up";
  for (const char* rule : {"moved", "mover destroyed", "hit", "destroyed", "self-destructs", "neighbour"}) {
    // Indexing with [] inserts a zero for a rule that was never counted, so the check then fails
    // with its name.
    EXPECT_GT(seen.counts[rule], 0) << rule << " never came up";
  }
}

TEST(CompactBattleTest, ManyWholeBattlesEndAsBattleEnds) {
  for (int south = 0; south < 9; ++south) {
    // Each southern army 0..8 meets (5 * south + 2) % 9, so 1 meets 7 and 2 meets 3.
    const int north = (south * 5 + 2) % 9;
    const Battle placed(GeneratedArmy(south), GeneratedArmy(north), 0);
    const std::optional<CompactField> compact = CompactField::Of(placed.state());
    ASSERT_TRUE(compact.has_value());
    for (uint32_t k = 0; k < 40; ++k) {
      // The shift binds tighter than the &, so the sum is shifted left by 8 before masking and its
      // low 8 bits are always zero.
      const uint32_t start = (k * 0x9E37 + static_cast<uint32_t>(south)) << 8 & kRandomMask;
      // WithStartState runs a copy of the one placement, so the placed battle itself never
      // advances.
      const Outcome expected = placed.WithStartState(start).Run();
      // The outcome goes through PlayPlacedBattle, which is given the compact form, and must match
      // the plain run on every field.
      const Outcome outcome = PlayPlacedBattle(placed, compact, start);
      ASSERT_EQ(outcome.ending, expected.ending) << south << " v " << north << " from " << start;
      ASSERT_EQ(outcome.click_counter, expected.click_counter) << south << " v " << north << " from " << start;
      ASSERT_EQ(outcome.north_score, expected.north_score) << south << " v " << north << " from " << start;
      ASSERT_EQ(outcome.south_score, expected.south_score) << south << " v " << north << " from " << start;
    }
  }
}

// One cell is set to each value in turn. Only 0 (either sign), 1..18 and 51..68 are expected to
// allow a compact form. Values in between, fractions, negatives, huge values, NaN and infinity do
// not.
TEST(CompactFieldTest, OnlyFieldsOfPieceCodesHaveACompactForm) {
  const struct {
    float value;
    bool compact;
  } cases[] = {
      {0, true},     {-0.0f, true},  {1, true},     {kNorthKey, true}, {18, true},  {51, true},
      {kSouthMine, true}, {68, true}, {19, false}, {50, false},       {69, false}, {0.5f, false},
      {-7, false},   {1e9f, false},  {std::numeric_limits<float>::quiet_NaN(), false},
      {std::numeric_limits<float>::infinity(), false},
  };
  std::mt19937 random(5);
  for (const auto& c : cases) {
    // A fresh placement is made for each case, since the last case overwrote a cell.
    Battle placed(GeneratedArmy(1), GeneratedArmy(2), 0);
    placed.state().cell(17, 23) = c.value;
    const std::optional<CompactField> compact = CompactField::Of(placed.state());
    EXPECT_EQ(compact.has_value(), c.compact) << c.value;
    if (compact) {
      // The cast turns -0 into code 0, so the check is the same for both signs of zero.
      const int code = static_cast<int>(c.value);
      // Codes above kSouthCodeOffset are expected to be stored 32 lower, and the rest unchanged.
      EXPECT_EQ(static_cast<int>(compact->at(CompactIndex(17, 23))), code > kSouthCodeOffset ? code - 32 : code);
    }
    // Either way the pairing plays Battle's battle.
    const uint32_t start = static_cast<uint32_t>(random()) & kRandomMask;
    const Outcome expected = placed.WithStartState(start).Run();
    // When compact is empty, PlayPlacedBattle must still reach the same outcome as Battle on the
    // uncompactable field.
    const Outcome outcome = PlayPlacedBattle(placed, compact, start);
    EXPECT_EQ(outcome.ending, expected.ending) << c.value;
    EXPECT_EQ(outcome.click_counter, expected.click_counter) << c.value;
    EXPECT_EQ(outcome.north_score, expected.north_score) << c.value;
    EXPECT_EQ(outcome.south_score, expected.south_score) << c.value;
  }
}

}  // namespace
}  // namespace talvanor::testing
