// The runner's progress bar over a tournament set up and played by the real
// quorn: the runner measures warlist.dat at its start, before quorn sets the
// tournament up, and quorn makes the list shrink so that the bar fills phase by
// phase, also for a tournament resumed after the army chooser rewrote the list.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/test_support.h"
#include "tests/tournament/text_cells.h"
#include "tournament/drelmoot.h"
#include "tournament/progress_bar.h"
#include "tournament/quorn/quorn.h"
#include "tournament/quorn/tournament.h"

namespace talvanor {
namespace {

// The list the army chooser writes for the four armies below: 46 bytes.
constexpr const char* kChooserList = "ALPHA.WAR\r\nBRAVO.WAR\r\nCHARLIE.WAR\r\nDELTA.WAR\r\n";

class TournamentProgressTest : public ::testing::Test {
 protected:
  TournamentProgressTest() {
    for (const char* army : {"ALPHA.WAR", "BRAVO.WAR", "CHARLIE.WAR", "DELTA.WAR"}) dir.Write(army, "army");
    dir.Write("final.dat", " 1 \r\n");
    dir.Write("warlist.dat", kChooserList);
  }

  // Runs the runner typing `keys`; gives the blocks of the bar in every pause.
  std::vector<int> RunRunner(const std::string& keys) {
    MachineOptions options;
    options.key_script = keys;
    machine = Machine::ForTest(dir.path(), options);
    std::vector<int> blocks;
    machine->programs.Register("quorn", [&](Machine& m) {
      if (m.CommandTail() == "CONTINUE") blocks.push_back(BarBlocks(m.screen));
      QuornMain(m);
    });
    // The army first in the alphabet wins.
    machine->programs.Register("vostrel", [this](Machine& m) {
      const auto words = quorn::Words(m.CommandTail());
      m.files.Replace("results.dat", std::min(words.at(0), words.at(1)) + "\r\n");  // as the battle program writes it
      m.EndProgram();
    });
    try {
      DrelmootMain(*machine);
    } catch (const ProgramEnded&) {
    } catch (const ProgramReplaced&) {
      blocks.push_back(BarBlocks(machine->screen));  // the pause it was left in
    }
    return blocks;
  }

  static int BarBlocks(const Screen& screen) {
    int n = 0;
    while (n < 66 && testing::CellChar(screen, kProgressRow, kFirstBlockColumn + n) == '\xB2') ++n;
    return n;
  }

  testing::ScratchDir dir;
  std::unique_ptr<Machine> machine;
};

// Four armies, two battles per pairing: 12 battles in 3 phases of 4. The bar
// counts the list's 18 bytes above 28, so a phase fills a third of it.
TEST_F(TournamentProgressTest, TheBarFillsPhaseByPhase) {
  EXPECT_EQ(RunRunner("a <enter> ~200 z"), (std::vector<int>{17, 34, 50}));
  EXPECT_EQ(dir.Read("final.dat"), " 1 \r\n");
}

// A resumed tournament measures from the resume: the phase fought again after
// Q finds nothing to fight, the next one fills half of what was left.
TEST_F(TournamentProgressTest, AResumedTournamentFillsTheBarFromTheResume) {
  for (const bool chooser_ran : {false, true}) {
    SCOPED_TRACE(chooser_ran ? "after a menu battle" : "at once");
    dir.Write("final.dat", " 1 \r\n");
    dir.Write("warlist.dat", kChooserList);
    EXPECT_EQ(RunRunner("a <enter> ~2 q"), (std::vector<int>{17}));
    // A menu battle in between lists the armies again: the runner measures that.
    if (chooser_ran) dir.Write("warlist.dat", std::string(128, 'x'));
    EXPECT_EQ(RunRunner("a y ~200 z"), (std::vector<int>{0, 25, 50}));
  }
}

}  // namespace
}  // namespace talvanor
