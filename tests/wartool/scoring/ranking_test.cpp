#include "wartool/scoring/ranking.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tournament/quorn/standings.h"

namespace talvanor::wartool {
namespace {

// A pairing's tally from whole numbers of weight out of the day's 8,640,000.
PairingResult Result(uint64_t south_wins, uint64_t north_wins, uint64_t draws, uint32_t states = kStartStates) {
  PairingResult r;
  r.endings[EndingIndex(Ending::kSouth)] = {states / 4, south_wins, south_wins ? 0 : -1};
  r.endings[EndingIndex(Ending::kNorth)] = {states / 4, north_wins, north_wins ? 1 : -1};
  r.endings[EndingIndex(Ending::kDraw)] = {states / 2, draws, draws ? 2 : -1};
  r.states = states;
  r.weight = south_wins + north_wins + draws;
  return r;
}

constexpr uint64_t kDay = kDayHundredths;

TEST(RankingTest, PointsAsTheTournamentCountsThem) {
  EXPECT_EQ(kPointsForWin, quorn::kPointsForWin);
  EXPECT_EQ(kPointsForDraw, quorn::kPointsForDraw);
}

// Three armies: A beats B on both sides and splits with C; B and C draw half
// their battles. Points: A 1.5, C 1, B 0.5 per battle.
TEST(RankingTest, StandingsAverageEveryBattleAnArmyFights) {
  std::vector<std::vector<PairingResult>> games(3, std::vector<PairingResult>(3));
  games[0][1] = Result(kDay, 0, 0);          // A south beats B
  games[1][0] = Result(0, kDay, 0);          // A north beats B
  games[0][2] = Result(kDay / 2, kDay / 2, 0);
  games[2][0] = Result(kDay / 2, kDay / 2, 0);
  games[1][2] = Result(kDay / 4, kDay / 4, kDay / 2);
  games[2][1] = Result(kDay / 4, kDay / 4, kDay / 2);
  const Ranking ranking({{"a.war", "Ann"}, {"b.war", "Bob"}, {"c.war", "Cy"}}, games, kStartStates);

  const MatrixCell ab = ranking.Cell(0, 1);
  EXPECT_DOUBLE_EQ(ab.win, 1);
  EXPECT_DOUBLE_EQ(ab.points, 2);
  const MatrixCell bc = ranking.Cell(1, 2);
  EXPECT_DOUBLE_EQ(bc.win, 0.25);
  EXPECT_DOUBLE_EQ(bc.draw, 0.5);
  EXPECT_DOUBLE_EQ(bc.points, 1);

  const auto& s = ranking.standings();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].army, 0);
  EXPECT_DOUBLE_EQ(s[0].points, (2 + 1) / 2.0);  // 2 against B, 1 against C
  EXPECT_DOUBLE_EQ(s[0].win, (1 + 0.5) / 2);
  EXPECT_EQ(s[1].army, 2);
  EXPECT_DOUBLE_EQ(s[1].points, (1 + 1) / 2.0);
  EXPECT_DOUBLE_EQ(s[1].draw, (0 + 0.5) / 2);
  EXPECT_EQ(s[2].army, 1);
  EXPECT_EQ(s[2].rank, 3);
  EXPECT_GT(s[0].rating, s[1].rating);
  EXPECT_GT(s[1].rating, s[2].rating);
  EXPECT_NEAR((s[0].rating + s[1].rating + s[2].rating) / 3, 1500, 1e-9);
}

TEST(RankingTest, LevelArmiesShareARank) {
  std::vector<std::vector<PairingResult>> games(3, std::vector<PairingResult>(3));
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) games[a][b] = Result(kDay / 2, kDay / 2, 0);
  }
  const Ranking ranking({{"x.war", ""}, {"y.war", ""}, {"z.war", ""}}, games, kStartStates);
  for (const Standing& s : ranking.standings()) {
    EXPECT_EQ(s.rank, 1);
    EXPECT_NEAR(s.rating, 1500, 1e-6);
  }
}

// Two armies, one scoring s of the points: the Elo difference is 400 log10 of
// the odds, with the prior's one draw in a hundred battles added.
TEST(BradleyTerryTest, TwoArmiesGiveTheEloOfTheirOdds) {
  for (double s : {0.5, 0.75, 0.9, 1.0}) {
    const Ratings r = FitBradleyTerry({{0, s}, {1 - s, 0}}, {{0, 1}, {1, 0}});
    const double expected = 400 * std::log10((s + 0.005) / (1 - s + 0.005));
    EXPECT_NEAR(r.rating[0] - r.rating[1], expected, 1e-6) << s;
    EXPECT_NEAR(r.rating[0] + r.rating[1], 3000, 1e-6) << s;
  }
}

// Scores made from known strengths are fitted back to them (up to the prior).
TEST(BradleyTerryTest, RecoversTheStrengthsBehindTheScores) {
  const std::vector<double> elo = {1700, 1550, 1450, 1300};
  const size_t n = elo.size();
  std::vector<std::vector<double>> score(n, std::vector<double>(n, 0));
  std::vector<std::vector<double>> battles(n, std::vector<double>(n, 0));
  for (size_t a = 0; a < n; ++a) {
    for (size_t b = 0; b < n; ++b) {
      if (a == b) continue;
      score[a][b] = 1 / (1 + std::pow(10, (elo[b] - elo[a]) / 400));
      battles[a][b] = 1;
    }
  }
  const Ratings r = FitBradleyTerry(score, battles);
  for (size_t a = 0; a < n; ++a) EXPECT_NEAR(r.rating[a], elo[a], 6) << a;
}

TEST(BradleyTerryTest, IntervalsNarrowWithMoreBattles) {
  const std::vector<std::vector<double>> score = {{0, 0.6, 0.7}, {0.4, 0, 0.55}, {0.3, 0.45, 0}};
  const auto battles = [](double n) {
    return std::vector<std::vector<double>>{{0, n, n}, {n, 0, n}, {n, n, 0}};
  };
  const Ratings few = FitBradleyTerry(score, battles(100));
  const Ratings many = FitBradleyTerry(score, battles(400));
  for (size_t a = 0; a < 3; ++a) {
    EXPECT_GT(few.half_width[a], 10);
    EXPECT_NEAR(few.half_width[a] / many.half_width[a], 2, 1e-6) << a;
    EXPECT_NEAR(few.rating[a], many.rating[a], 1e-6);
  }
}

// In sample mode neighbours whose intervals overlap are marked.
TEST(RankingTest, SampledNeighboursCloseTogetherAreNotSeparated) {
  const uint64_t w = 1000;
  std::vector<std::vector<PairingResult>> games(3, std::vector<PairingResult>(3));
  // A and B nearly level, C far behind; 50 start states per pairing.
  games[0][1] = Result(26 * w, 24 * w, 0, 50);
  games[1][0] = Result(25 * w, 25 * w, 0, 50);
  games[0][2] = Result(49 * w, 1 * w, 0, 50);
  games[2][0] = Result(1 * w, 49 * w, 0, 50);
  games[1][2] = Result(49 * w, 1 * w, 0, 50);
  games[2][1] = Result(1 * w, 49 * w, 0, 50);
  const Ranking ranking({{"a.war", ""}, {"b.war", ""}, {"c.war", ""}}, games, 50);
  const auto& s = ranking.standings();
  EXPECT_TRUE(s[0].separated);
  EXPECT_FALSE(s[1].separated);
  EXPECT_TRUE(s[2].separated);
  EXPECT_LT(s[0].low, s[0].rating);
  EXPECT_GT(s[0].high, s[0].rating);
}

}  // namespace
}  // namespace talvanor::wartool
