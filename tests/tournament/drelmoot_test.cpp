// The tournament runner against a stand-in quorn and a stand-in phase, so
// that only the runner's own sequence is under test.
#include "tournament/drelmoot.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tests/tournament/text_cells.h"
#include "tournament/progress_bar.h"

namespace talvanor {
namespace {

using testing::CellChar;
using testing::CellColour;
using testing::RowText;

constexpr const char* kZero = " 0 \r\n";
constexpr const char* kOne = " 1 \r\n";

class DrelmootTest : public ::testing::Test {
 protected:
  // A machine typing `keys`, with `pressed` already in the keyboard buffer.
  void Start(const std::string& keys, const std::string& pressed = "") {
    MachineOptions options;
    options.key_script = keys;
    machine = Machine::ForTest(dir.path(), options);
    for (char c : pressed) machine->keyboard.Press(Key::Char(c));
    if (with_quorn) machine->programs.Register("quorn", [this](Machine& m) { StandInQuorn(m); });
    machine->programs.Register("phase", [this](Machine& m) { StandInPhase(m); });
    dir.Write("trun.bat", "phase\r\n");
  }

  // Runs the runner to its end and tells how it ended.
  std::string Run() {
    try {
      DrelmootMain(*machine);
    } catch (const ProgramEnded& end) {
      return "ended " + std::to_string(end.status);
    } catch (const ProgramReplaced& replaced) {
      return "replaced by " + replaced.name;
    } catch (const DosError& error) {
      return error.what();
    }
    return "returned";
  }

  double Seconds() const { return double(machine->clock().NowPit()) / kPitHz; }

  int BarBlocks() const {
    int n = 0;
    while (n < 66 && CellChar(machine->screen, kProgressRow, kFirstBlockColumn + n) == '\xB2') ++n;
    return n;
  }

  void StandInQuorn(Machine& m) {
    const std::string tail = m.CommandTail();
    commands.push_back(tail.empty() ? "quorn" : "quorn " + tail);
    colours.push_back(m.screen.text_colour());
    if (tail == "CONFIGURE") final_at_configure = dir.Read("final.dat");
    if (tail == "CONTINUE") {
      blocks_at_continue.push_back(BarBlocks());
      pause_screen = RowText(m.screen, 13) + "|" + RowText(m.screen, 14);
      continue_seconds.push_back(Seconds());
      keys_left_at_continue = !m.keyboard.Empty();
      if (++continues == phases) dir.Write("final.dat", kOne);
    }
  }

  void StandInPhase(Machine& m) {
    commands.push_back("trun");
    colours.push_back(m.screen.text_colour());
    if (phase_status != 0) m.EndProgram(phase_status);
    final_at_phase = dir.Read("final.dat");
    if (!warlist_sizes.empty()) {
      dir.Write("warlist.dat", std::string(warlist_sizes.front(), 'x'));
      warlist_sizes.erase(warlist_sizes.begin());
    }
  }

  testing::ScratchDir dir;
  std::unique_ptr<Machine> machine;
  bool with_quorn = true;
  int phases = 1;                    // the continue that completes the tournament
  std::vector<size_t> warlist_sizes;  // written by each phase in turn
  int phase_status = 0;              // a battle of the phase ended with an error

  std::vector<std::string> commands;
  std::vector<int> colours;
  std::string final_at_configure, final_at_phase, pause_screen;
  std::vector<int> blocks_at_continue;
  std::vector<double> continue_seconds;
  bool keys_left_at_continue = false;
  int continues = 0;
};

TEST_F(DrelmootTest, ExplainsTournamentPlay) {
  Start("q");
  Run();
  const Screen& s = machine->screen;
  EXPECT_EQ(RowText(s, 2, 1, 33), "  Talvanor Tournament Mode Module");
  EXPECT_EQ(CellColour(s, 2, 3), 14);
  EXPECT_EQ(RowText(s, 5, 1, 76), "  This Module is designed to allow tournaments using multiple *.WAR files.  ");
  EXPECT_EQ(CellColour(s, 5, 3), 15);
  EXPECT_EQ(RowText(s, 16, 1, 20), "  I encourage User G");
  EXPECT_EQ(CellColour(s, 16, 3), 10);
  EXPECT_EQ(RowText(s, 21, 1, 57), "               - Press Any Key to Continue or Q to Quit -");
  EXPECT_EQ(CellColour(s, 21, 16), 9);
}

// Q leaves for the battle program before any file is opened: there are none here.
TEST_F(DrelmootTest, QAtTheFirstScreenStartsTheBattleProgram) {
  for (const char* key : {"q", "Q"}) {
    Start(key);
    EXPECT_EQ(Run(), "replaced by vostrel.exe") << key;
    EXPECT_TRUE(commands.empty());
  }
}

TEST_F(DrelmootTest, MissingOrEmptyFilesStopTheRunner) {
  struct Case {
    const char* final_dat;
    const char* warlist;
    const char* message;
  };
  for (const Case& c : {Case{nullptr, "", "File not found"}, Case{kOne, nullptr, "File not found"},
                        Case{"", "", "Input past end of file"}}) {
    std::filesystem::remove(dir.path() / "final.dat");
    std::filesystem::remove(dir.path() / "warlist.dat");
    if (c.final_dat) dir.Write("final.dat", c.final_dat);
    if (c.warlist) dir.Write("warlist.dat", c.warlist);
    Start("a");
    EXPECT_EQ(Run(), c.message);
    EXPECT_TRUE(commands.empty());
  }
}

struct StartCase {
  const char* name;
  const char* final_dat;
  const char* keys;     // the first screen, then the resume answer
  const char* pressed;  // already in the keyboard buffer at the first screen
  bool resumes;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class DrelmootStartTest : public DrelmootTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(DrelmootStartTest, ResumesOrSetsUpANewTournament) {
  const StartCase& c = GetParam();
  dir.Write("final.dat", c.final_dat);
  dir.Write("warlist.dat", "");
  Start(std::string(c.keys) + " ~100 z", c.pressed);
  EXPECT_EQ(Run(), "ended 0");
  if (c.resumes) {
    EXPECT_EQ(commands, (std::vector<std::string>{"trun", "quorn CONTINUE"}));
    EXPECT_EQ(final_at_phase, c.final_dat);  // not rewritten
  } else {
    EXPECT_EQ(commands, (std::vector<std::string>{"quorn CONFIGURE", "quorn", "trun", "quorn CONTINUE"}));
    EXPECT_EQ(final_at_configure, kZero);
  }
  EXPECT_EQ(colours, std::vector<int>(commands.size(), 0));
}

INSTANTIATE_TEST_SUITE_P(
    FinishMarks, DrelmootStartTest,
    ::testing::Values(StartCase{"finished", " 1 \r\n", "a", "", false},
                      StartCase{"other_mark", " 2 \r\n", "a", "", false},
                      StartCase{"answer_y", "0\r\n", "a y", "", true},
                      StartCase{"answer_capital_y", "0\r\n", "a Y", "", true},
                      StartCase{"answer_n", "0\r\n", "a n", "", false},
                      StartCase{"answer_enter", "0\r\n", "a <enter>", "", false},
                      StartCase{"answer_shift", "0\r\n", "<shift> <shift>", "", false},
                      // A second key typed at the first screen is thrown away unread.
                      StartCase{"y_thrown_away", "0\r\n", "y n", "x", false},
                      StartCase{"other_key_thrown_away", "0\r\n", "a y", "x", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrelmootTest, ShowsTheProgressOfEachPhaseAndThenTheStatistics) {
  dir.Write("final.dat", kOne);
  dir.Write("warlist.dat", std::string(228, 'x'));
  dir.Write("tstats.dat", "  ALPHA.WAR wins\r\n");
  phases = 3;
  warlist_sizes = {228, 128, 20};
  Start("a ~100 z");
  EXPECT_EQ(Run(), "ended 0");

  EXPECT_EQ(blocks_at_continue, (std::vector<int>{0, 25, 50}));
  EXPECT_EQ(pause_screen, "   Press [Q] (NOW) if you wish to abort this module... " + std::string(25, ' ') + "|" +
                              "   (Pausing 10 seconds before processing next phase.)" + std::string(27, ' '));
  ASSERT_EQ(continue_seconds.size(), 3u);
  const double ten_seconds = 182.0 * kPitPerTick / kPitHz;  // in clock ticks
  EXPECT_NEAR(continue_seconds[1] - continue_seconds[0], ten_seconds, 0.05);

  const Screen& s = machine->screen;
  EXPECT_EQ(RowText(s, 1, 1, 51), "Printing contents of 'TSTATS.DAT' file to screen...");
  EXPECT_EQ(CellColour(s, 1, 1), 10);
  EXPECT_EQ(RowText(s, 2, 1, 16), "  ALPHA.WAR wins");
}

TEST_F(DrelmootTest, QDuringThePauseLeavesTheTournamentToResume) {
  dir.Write("final.dat", kOne);
  dir.Write("warlist.dat", "");
  Start("a ~5 q");
  EXPECT_EQ(Run(), "replaced by vostrel.exe");
  EXPECT_EQ(commands, (std::vector<std::string>{"quorn CONFIGURE", "quorn", "trun"}));
  EXPECT_EQ(dir.Read("final.dat"), kZero);
}

TEST_F(DrelmootTest, AnotherKeyShortensThePauseAndIsUsedUp) {
  dir.Write("final.dat", kOne);
  dir.Write("warlist.dat", "");
  Start("a ~5 x ~100 z");
  EXPECT_EQ(Run(), "ended 0");
  ASSERT_EQ(continue_seconds.size(), 1u);
  EXPECT_LT(continue_seconds[0], 6);
  EXPECT_FALSE(keys_left_at_continue);
}

// Without quorn nothing ever completes the tournament: the phases repeat
// until Q is pressed in a pause.
TEST_F(DrelmootTest, WithoutQuornThePhasesRepeatUntilQ) {
  dir.Write("final.dat", kOne);
  dir.Write("warlist.dat", "");
  with_quorn = false;
  Start("a ~25 q");
  EXPECT_EQ(Run(), "replaced by vostrel.exe");
  EXPECT_EQ(commands, (std::vector<std::string>{"trun", "trun", "trun"}));
  EXPECT_EQ(dir.Read("final.dat"), kZero);
}

// A battle of the phase that ends with an error stops the tournament at once,
// saying so readably; the tournament stays unfinished, to be resumed.
TEST_F(DrelmootTest, APhaseThatFailsStopsTheTournament) {
  dir.Write("final.dat", kOne);
  dir.Write("warlist.dat", "");
  phase_status = 1;
  Start("a ~5 x");
  EXPECT_EQ(Run(), "ended 1");
  EXPECT_EQ(commands, (std::vector<std::string>{"quorn CONFIGURE", "quorn", "trun"}));
  EXPECT_EQ(dir.Read("final.dat"), kZero);
  const Screen& s = machine->screen;
  int row = 1;
  while (row < 30 && RowText(s, row).find("The tournament has stopped") == std::string::npos) ++row;
  ASSERT_LT(row, 30);
  EXPECT_EQ(CellColour(s, row, 3), 12);
  EXPECT_NE(RowText(s, row + 2).find("answer Y to resume"), std::string::npos);
}

// A second runner in a folder whose tournament is under way says so and
// touches nothing: it runs no command and reads or writes no file.
TEST_F(DrelmootTest, ASecondRunnerLeavesTheTournamentAlone) {
  dir.Write("final.dat", kZero);
  DosFiles first_runner(dir.path());
  const auto held = first_runner.TryLock(".drelmoot.lock");
  ASSERT_NE(held, nullptr);
  Start("a y ~5 x");
  EXPECT_EQ(Run(), "ended 1");
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(dir.Read("final.dat"), kZero);
  EXPECT_EQ(RowText(machine->screen, 2, 1, 54), "  Another tournament runner is at work in this folder.");
}

}  // namespace
}  // namespace talvanor
