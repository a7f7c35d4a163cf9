// The round robin, its state file and the standings.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "tournament/quorn/standings.h"
#include "tournament/quorn/tournament.h"

namespace talvanor::quorn {
namespace {

class RoundRobinTest : public ::testing::TestWithParam<int> {};

TEST_P(RoundRobinTest, EveryPairingOnceAndNoArmyTwiceInARound) {
  const int n = GetParam();
  const auto rounds = RoundRobin(n);
  ASSERT_EQ(static_cast<int>(rounds.size()), n % 2 == 0 ? n - 1 : n);
  std::set<std::pair<int, int>> met;
  for (const auto& round : rounds) {
    std::set<int> busy;
    for (auto [a, b] : round) {
      ASSERT_NE(a, b);
      EXPECT_TRUE(busy.insert(a).second && busy.insert(b).second) << "an army twice in one round";
      EXPECT_TRUE(met.insert({std::min(a, b), std::max(a, b)}).second) << a << "-" << b << " twice";
    }
    EXPECT_EQ(static_cast<int>(round.size()), n / 2);
  }
  EXPECT_EQ(static_cast<int>(met.size()), n * (n - 1) / 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoundRobinTest, ::testing::Range(2, 10),
                         [](const auto& info) { return std::to_string(info.param) + "Armies"; });

TEST(RoundRobin, NeedsTwoArmies) {
  EXPECT_TRUE(RoundRobin(0).empty());
  EXPECT_TRUE(RoundRobin(1).empty());
}

TEST(NewTournament, ThePairingChangesSidesAfterEveryBattle) {
  const Tournament t = NewTournament({"ALPHA.WAR", "BRAVO.WAR"}, 3, 2);
  ASSERT_EQ(t.battles.size(), 3u);
  EXPECT_EQ(t.phases, 1);
  EXPECT_EQ(t.battles[0].south, t.battles[2].south);
  EXPECT_EQ(t.battles[0].south, t.battles[1].north);
  EXPECT_EQ(t.battles[0].north, t.battles[1].south);
}

TEST(NewTournament, EachArmyOpensAsSouthAboutAsOftenAsNorth) {
  const Tournament t = NewTournament({"A.WAR", "B.WAR", "C.WAR", "D.WAR", "E.WAR", "F.WAR"}, 1, 2);
  std::map<std::string, int> south;
  for (const auto& b : t.battles) ++south[b.south];
  for (const auto& [army, count] : south) EXPECT_NEAR(count, 2.5, 1) << army;
}

TEST(Tournament, PendingWorkShrinksAsResultsComeIn) {
  Tournament t = NewTournament({"ALPHA.WAR", "BRAVO.WAR", "CHARLIE.WAR", "DELTA.WAR"}, 2, 2);
  ASSERT_EQ(t.phases, 3);
  EXPECT_EQ(t.Pairings(false).size(), 6u);
  EXPECT_EQ(t.PendingBattles(), (std::vector<int>{1, 2, 3, 4}));

  t.battles[0].outcome = BattleResult::kSouthWon;
  EXPECT_EQ(t.Pairings(false).size(), 6u);  // its pairing has one battle left
  t.battles[1].outcome = BattleResult::kDraw;
  EXPECT_EQ(t.Pairings(false).size(), 5u);
  t.Advance();
  EXPECT_EQ(t.phase, 1);  // battles 3 and 4 are still to come

  t.battles[2].outcome = BattleResult::kNorthWon;
  t.battles[3].outcome = BattleResult::kVoid;
  t.Advance();
  EXPECT_EQ(t.phase, 2);
  EXPECT_EQ(t.PendingBattles(), (std::vector<int>{5, 6, 7, 8}));
  EXPECT_EQ(t.Pairings(true).size(), 6u);
}

TEST(Tournament, StateFileRoundTrip) {
  Tournament t = NewTournament({"ALPHA.WAR", "BRAVO.WAR", "CHARLIE.WAR"}, 2, 1);
  t.battles[0].outcome = BattleResult::kSouthWon;
  t.battles[1].outcome = BattleResult::kDraw;
  t.battles[3].outcome = BattleResult::kVoid;
  t.Advance();
  const auto back = FromLines(ToLines(t));
  ASSERT_TRUE(back);
  EXPECT_EQ(ToLines(*back), ToLines(t));
  EXPECT_EQ(back->phase, t.phase);
  EXPECT_EQ(back->battles[1].outcome, BattleResult::kDraw);
}

TEST(Tournament, DamagedStateIsNoTournament) {
  auto lines = ToLines(NewTournament({"ALPHA.WAR", "BRAVO.WAR"}, 2, 2));
  EXPECT_FALSE(FromLines({}));
  EXPECT_FALSE(FromLines({"SOMETHING ELSE"}));
  lines.back() = "BATTLE 1 ALPHA.WAR BRAVO.WAR MAYBE";
  EXPECT_FALSE(FromLines(lines));
  lines.back() = "BATTLE x ALPHA.WAR BRAVO.WAR DRAW";
  EXPECT_FALSE(FromLines(lines));
}

TEST(Standings, CountsRanksAndSharesLevelRanks) {
  Tournament t = NewTournament({"ALPHA.WAR", "BRAVO.WAR", "CHARLIE.WAR", "DELTA.WAR"}, 1, 2);
  auto record = [&t](const std::string& south, const std::string& north, BattleResult outcome) {
    for (auto& b : t.battles) {
      if ((b.south == south && b.north == north) || (b.south == north && b.north == south)) {
        b.outcome = b.south == south ? outcome
                    : outcome == BattleResult::kSouthWon ? BattleResult::kNorthWon
                    : outcome == BattleResult::kNorthWon ? BattleResult::kSouthWon
                                                   : outcome;
      }
    }
  };
  // ALPHA beats everyone; BRAVO and CHARLIE draw and both beat DELTA.
  record("ALPHA.WAR", "BRAVO.WAR", BattleResult::kSouthWon);
  record("ALPHA.WAR", "CHARLIE.WAR", BattleResult::kSouthWon);
  record("DELTA.WAR", "ALPHA.WAR", BattleResult::kNorthWon);
  record("BRAVO.WAR", "CHARLIE.WAR", BattleResult::kDraw);
  record("BRAVO.WAR", "DELTA.WAR", BattleResult::kSouthWon);
  record("DELTA.WAR", "CHARLIE.WAR", BattleResult::kVoid);

  const auto table = ComputeStandings(t);
  ASSERT_EQ(table.size(), 4u);
  auto row = [](const Standing& s) {
    return std::vector<int>{s.battles, s.wins, s.losses, s.draws, s.points, s.rank};
  };
  EXPECT_EQ(table[0].army, "ALPHA.WAR");
  EXPECT_EQ(row(table[0]), (std::vector<int>{3, 3, 0, 0, 6, 1}));
  EXPECT_EQ(table[1].army, "BRAVO.WAR");
  EXPECT_EQ(row(table[1]), (std::vector<int>{3, 1, 1, 1, 3, 2}));
  EXPECT_EQ(table[2].army, "CHARLIE.WAR");  // the void battle counts nowhere
  EXPECT_EQ(row(table[2]), (std::vector<int>{2, 0, 1, 1, 1, 3}));
  EXPECT_EQ(row(table[3]), (std::vector<int>{2, 0, 2, 0, 0, 4}));

  record("CHARLIE.WAR", "BRAVO.WAR", BattleResult::kSouthWon);  // now BRAVO and CHARLIE are level
  const auto level = ComputeStandings(t);
  EXPECT_EQ(level[1].rank, 2);
  EXPECT_EQ(level[2].rank, 2);
  EXPECT_EQ(level[3].rank, 4);
}

TEST(Standings, StatisticsFitTheTextScreen) {
  Tournament t = NewTournament({"ALPHA.WAR", "LONGNA~1.WAR", "C.WAR"}, 20, 2);
  for (auto& b : t.battles) b.outcome = BattleResult::kSouthWon;
  const auto lines = StatisticsLines(t);
  for (const auto& line : lines) EXPECT_LE(line.size(), 79u) << line;
  const auto header = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.find("Rank") != std::string::npos; });
  ASSERT_NE(header, lines.end());
  // Each army's row lines its figures up under the headings.
  const std::string& first_row = *(header + 2);
  EXPECT_EQ(first_row.find_last_not_of(' '), header->find_last_not_of(' ')) << first_row;
}

TEST(Standings, FewerThanTwoArmiesIsNoTournament) {
  const auto lines = StatisticsLines(NewTournament({"ALPHA.WAR"}, 2, 2));
  const bool explained = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("at least two army files") != std::string::npos;
  });
  EXPECT_TRUE(explained);
}

}  // namespace
}  // namespace talvanor::quorn
