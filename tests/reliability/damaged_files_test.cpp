// Files damaged by hand or by another program end the program that reads
// them in an orderly way instead of hanging it.
#include <gtest/gtest.h>

#include "platform/programs.h"
#include "tests/support/test_support.h"
#include "tournament/quorn/quorn.h"
#include "tournament/quorn/tournament.h"

namespace talvanor {
namespace {

constexpr const char* kHead = "QUORN TOURNAMENT 1\r\nBATTLES 1\r\nMODE 2\r\n";
constexpr const char* kArmies = "ARMY ALPHA.WAR\r\nARMY BRAVO.WAR\r\n";

// Phase numbers that no tournament has: far more phases than battles, a
// phase counter below 1 or far beyond the end, battles outside the phases.
// Before they were refused, `quorn continue` stepped through every empty
// phase up to two thousand million, or past the largest int.
TEST(DamagedTournamentStateTest, QuornContinueEndsTheTournament) {
  const char* const kDamaged[] = {
      "PHASE 1 OF 2000000000\r\nBATTLE 1 ALPHA.WAR BRAVO.WAR SOUTH\r\n",
      "PHASE 1 OF 2147483647\r\nBATTLE 1 ALPHA.WAR BRAVO.WAR SOUTH\r\n",
      "PHASE -5 OF 1\r\nBATTLE 1 ALPHA.WAR BRAVO.WAR SOUTH\r\n",
      "PHASE 2000000000 OF 1\r\nBATTLE 1 ALPHA.WAR BRAVO.WAR PENDING\r\n",
      "PHASE 1 OF 1\r\nBATTLE 7 ALPHA.WAR BRAVO.WAR PENDING\r\n",
      "PHASE 1 OF 1\r\nBATTLE 0 ALPHA.WAR BRAVO.WAR PENDING\r\n",
  };
  for (const char* damaged : kDamaged) {
    SCOPED_TRACE(damaged);
    testing::ScratchDir dir;
    dir.Write("alpha.war", "army");
    dir.Write("bravo.war", "army");
    dir.Write("quorn.dat", std::string(kHead) + kArmies + damaged);
    auto machine = Machine::ForTest(dir.path());
    machine->programs.Register("quorn", QuornMain);
    EXPECT_EQ(RunProgramChain(*machine, "quorn", "CONTINUE"), 0);
    EXPECT_EQ(dir.Read("final.dat"), " 1 \r\n");  // the runner stops asking for phases
  }
}

// The states a tournament passes through all load: under way, and complete
// (the phase counter one past the last phase), and a field too small to play.
TEST(DamagedTournamentStateTest, RealStatesStillLoad) {
  quorn::Tournament t = quorn::NewTournament({"ALPHA.WAR", "BRAVO.WAR", "CHARLIE.WAR"}, 2, 2);
  ASSERT_TRUE(quorn::FromLines(quorn::ToLines(t)));
  for (auto& b : t.battles) b.outcome = quorn::BattleResult::kDraw;
  t.Advance();
  ASSERT_TRUE(t.Complete());
  EXPECT_TRUE(quorn::FromLines(quorn::ToLines(t)));
  EXPECT_TRUE(quorn::FromLines(quorn::ToLines(quorn::NewTournament({"ALPHA.WAR"}, 2, 2))));
}

}  // namespace
}  // namespace talvanor
