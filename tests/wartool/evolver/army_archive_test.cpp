/*
 * Checks ArmyDistance and ArmyArchive on armies built by Line. The distance must grow with how far
 * two armies differ in kinds and placement, and must read the same either way round. The archive,
 * offered armies in turn, must keep only the best of armies close to one another and drop its
 * weakest member once full.
 */
#include "wartool/evolver/army_archive.h"

#include <gtest/gtest.h>

namespace talvanor::wartool {
namespace {

// An army of `count` pieces of `kind` in row `row` from column 1, and its key piece.
ArmyFile Line(int kind, int count, int row) {
  ArmyFile army;
  army.cell(1, 40) = 9;
  for (int column = 1; column <= count; ++column) army.cell(row, column) = static_cast<float>(kind);
  return army;
}

TEST(ArmyArchiveTest, DistanceByPieceMixAndShape) {
  struct Case {
    const char* pair;
    ArmyFile a, b;
    double low, high;
  };
  const Case cases[] = {
      {"the same army", Line(17, 20, 20), Line(17, 20, 20), 0, 0},
      {"the same line a row further back", Line(17, 20, 20), Line(17, 20, 19), 0.45, 0.5},
      {"the same shape of another kind", Line(17, 20, 20), Line(1, 20, 20), 0.9, 1},
      {"more of the same kind, the same row", Line(17, 20, 20), Line(17, 30, 20), 0, 0.24},
      {"nothing alike", Line(17, 20, 20), Line(1, 30, 5), 1.4, 2},
  };
  for (const Case& c : cases) {
    EXPECT_GE(ArmyDistance(c.a, c.b), c.low) << c.pair;
    EXPECT_LE(ArmyDistance(c.a, c.b), c.high) << c.pair;
    EXPECT_DOUBLE_EQ(ArmyDistance(c.a, c.b), ArmyDistance(c.b, c.a)) << c.pair;
  }
}

TEST(ArmyArchiveTest, KeepsTheBestOfEachKindOfArmyAndLetsTheWeakestGo) {
  ArmyArchive archive(3, 0.25);
  EXPECT_TRUE(archive.Offer({Line(17, 20, 20), 50, 0, "titans"}));
  EXPECT_FALSE(archive.Offer({Line(17, 21, 20), 45, 1, "alike, worse"}));
  EXPECT_TRUE(archive.Offer({Line(17, 22, 20), 55, 2, "alike, better"}));
  EXPECT_TRUE(archive.Offer({Line(1, 20, 10), 30, 3, "snipers"}));
  EXPECT_TRUE(archive.Offer({Line(7, 20, 15), 40, 4, "mines"}));
  // The archive is full with scores 55, 30 and 40, so an unlike army scoring 20, below all three,
  // is refused; guards at 35 then push out snipers at 30.
  EXPECT_FALSE(archive.Offer({Line(5, 20, 5), 20, 5, "unlike, weaker than all"}));
  EXPECT_TRUE(archive.Offer({Line(13, 20, 3), 35, 6, "guards"}));
  EXPECT_FALSE(archive.Offer({Line(13, 20, 3), 36, 7, "the same cells again"}));
  std::vector<std::string> kept;
  for (const ArchivedArmy& member : archive.members()) kept.push_back(member.origin);
  EXPECT_EQ(kept, (std::vector<std::string>{"alike, better", "mines", "guards"}));
  // An offer of cells the archive already holds is refused, yet it still lifts the held army's
  // score from 35 to 36.
  EXPECT_EQ(archive.members().back().score, 36) << "the same cells keep the better score";
}

}  // namespace
}  // namespace talvanor::wartool
