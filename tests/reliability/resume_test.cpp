// A tournament runner stopped in the middle of a phase and resumed runs the
// phase's trun.bat again: battles already recorded must not be fought again,
// since every battle fought adds to the records inside the army files.
#include <gtest/gtest.h>

#include <map>

#include "platform/programs.h"
#include "tests/support/test_support.h"
#include "tournament/quorn/quorn.h"
#include "tournament/quorn/tournament.h"

namespace talvanor {
namespace {

TEST(ResumedPhaseTest, FightsEveryBattleOnce) {
  testing::ScratchDir dir;
  for (const char* army : {"alpha.war", "bravo.war", "charlie.war", "delta.war"}) dir.Write(army, "army");
  dir.Write("quorn.cfg", "BATTLES 2\r\nMODE 2\r\n");
  auto machine = Machine::ForTest(dir.path());
  std::map<std::string, int> fought;  // "SOUTH NORTH" -> battles fought
  machine->programs.Register("quorn", QuornMain);
  machine->programs.Register("vostrel", [&](Machine& m) {
    const auto words = quorn::Words(m.CommandTail());
    ++fought[words[0] + " " + words[1]];
    m.files.Replace("results.dat", words[0] + "\r\n");  // the south army wins
    m.EndProgram();
  });
  machine->RunCommand("quorn");
  const std::string batch = dir.Read("trun.bat");

  // The runner is stopped after the first battle and its result.
  dir.Write("first.bat", batch.substr(0, batch.find("\r\n", batch.find("quorn result")) + 2));
  machine->RunCommand("first.bat");
  // Resumed: the phase's batch runs again, then the phases go on to the end.
  for (int pass = 0; pass < 10 && dir.Read("final.dat") == " 0 \r\n"; ++pass) {
    machine->RunCommand("trun.bat");
    machine->RunCommand("quorn continue");
  }
  ASSERT_EQ(dir.Read("final.dat"), " 1 \r\n");
  EXPECT_EQ(fought.size(), 12u);  // 6 pairings, sides changed
  for (const auto& [battle, times] : fought) EXPECT_EQ(times, 1) << battle;
}

}  // namespace
}  // namespace talvanor
