// A whole tournament with the real battle program and the real quorn, played
// phase by phase as the runner plays it: the standings must match what every
// battle wrote to results.dat, and the records inside the army files.
#include <gtest/gtest.h>

#include <map>

#include "tests/battle/battle_fixture.h"
#include "tournament/quorn/phase_files.h"
#include "tournament/quorn/quorn.h"
#include "tournament/quorn/standings.h"

namespace talvanor::testing {
namespace {

struct Fought {
  std::string south, north, results;
};

class TournamentEndToEndTest : public BattleTest {
 protected:
  TournamentEndToEndTest() {
    WriteGameFiles();
    for (int variant = 1; variant <= 3; ++variant) {
      dir_.Write("ARMY" + std::to_string(variant) + ".WAR", ArmyBytes(GeneratedArmy(variant)));
    }
    machine_->programs.Register("quorn", QuornMain);
    machine_->programs.Register("vostrel", [this](Machine& m) {
      const auto words = quorn::Words(m.CommandTail());
      try {
        VostrelMain(m);
      } catch (const ProgramEnded&) {
        fought.push_back({words.at(0), words.at(1), dir_.Read("results.dat")});
        throw;
      }
    });
  }

  std::vector<Fought> fought;
};

TEST_F(TournamentEndToEndTest, StandingsMatchEveryBattlesResult) {
  machine_->RunCommand("quorn");
  for (int phase = 0; phase < 10 && dir_.Read("final.dat") == " 0 \r\n"; ++phase) {
    machine_->RunCommand("trun.bat");
    machine_->RunCommand("quorn continue");
  }
  ASSERT_EQ(dir_.Read("final.dat"), " 1 \r\n");
  ASSERT_EQ(fought.size(), 6u);

  std::map<std::string, quorn::Standing> expected;
  for (const Fought& f : fought) {
    const std::string winner = f.results.substr(0, f.results.find('\r'));
    ASSERT_TRUE(winner.empty() || winner == f.south || winner == f.north) << f.results;
    for (const std::string& army : {f.south, f.north}) {
      quorn::Standing& s = expected[army];
      ++s.battles;
      if (winner.empty()) ++s.draws;
      else if (winner == army) ++s.wins;
      else ++s.losses;
    }
  }
  const auto state = quorn::LoadTournament(machine_->files);
  ASSERT_TRUE(state);
  for (const quorn::Standing& s : quorn::ComputeStandings(*state)) {
    SCOPED_TRACE(s.army);
    const quorn::Standing& e = expected[s.army];
    EXPECT_EQ(s.battles, e.battles);
    EXPECT_EQ(s.wins, e.wins);
    EXPECT_EQ(s.losses, e.losses);
    EXPECT_EQ(s.draws, e.draws);
    // The battle program keeps its own record inside each army file.
    EXPECT_EQ(ReadRecord(s.army, kWinsOffset), s.wins);
    EXPECT_EQ(ReadRecord(s.army, kLossesOffset), s.losses);
  }
  EXPECT_NE(dir_.Read("tstats.dat").find("STANDINGS"), std::string::npos);
}

}  // namespace
}  // namespace talvanor::testing
