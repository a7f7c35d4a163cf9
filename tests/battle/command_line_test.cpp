#include "battle/shell/command_line.h"
#include "platform/programs.h"
#include "tests/battle/battle_fixture.h"
#include "tests/platform/screen_text.h"

namespace talvanor::testing {
namespace {

TEST(SplitCommandLineTest, BlanksAndTabsSeparateWordsUpToTheMaximum) {
  CommandWords words;
  float count = 0;
  SplitCommandLine("A.WAR \t  B.WAR\t0   2 1 X Y", count, words, 5);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(words[1], "A.WAR");
  EXPECT_EQ(words[2], "B.WAR");
  EXPECT_EQ(words[3], "0");
  EXPECT_EQ(words[5], "1");
  EXPECT_EQ(words[6], "");
  CommandWords none;
  SplitCommandLine("", count, none, 5);
  EXPECT_EQ(count, 0);
}

// The whole program from its start, with a key ready for the help screen.
class CommandLineTest : public BattleTest {
 protected:
  CommandLineTest() : BattleTest(Options()) {
    WriteGameFiles();
    dir_.Write("ALPHA.WAR", ArmyBytes(GeneratedArmy(1)));
    dir_.Write("BRAVO.WAR", ArmyBytes(GeneratedArmy(2)));
  }
  static MachineOptions Options() {
    MachineOptions options;
    options.key_script = "x";
    return options;
  }
  // Runs the program with `raw` as its arguments; true when it showed the help.
  bool Start(const std::string& raw) {
    machine_->set_command_tail(MakeCommandTail(raw));
    Vostrel program(*machine_);
    try {
      ProgramStart(program);
    } catch (const ProgramEnded&) {
    } catch (const ProgramReplaced&) {
    }
    settings = program.settings;
    return machine_->screen.mode() == ScreenMode::kHelp;
  }
  bool Exists(const char* name) { return std::filesystem::exists(dir_.path() / name); }

  BattleSettings settings;
};

TEST_F(CommandLineTest, OneWordShowsTheHelpAndTouchesNoFile) {
  EXPECT_TRUE(Start("?"));
  EXPECT_FALSE(Exists("?"));
}

TEST_F(CommandLineTest, MissingArmyFileIsRemovedAgainAndTheHelpShown) {
  EXPECT_TRUE(Start("alpha.war gone.war"));
  EXPECT_FALSE(Exists("gone.war"));
  EXPECT_TRUE(Exists("ALPHA.WAR"));
}

TEST_F(CommandLineTest, EmptyArmyFileIsRemovedAndTheHelpShown) {
  dir_.Write("EMPTY.WAR", "");
  EXPECT_TRUE(Start("EMPTY.WAR BRAVO.WAR"));
  EXPECT_FALSE(Exists("EMPTY.WAR"));
}

// Whoever starts the program from a terminal reads the usage on standard
// output, and standard error names an army file that cannot be used.
TEST_F(CommandLineTest, TheTerminalGetsTheUsageAndTheFileThatFailed) {
  dir_.Write("EMPTY.WAR", "");
  struct Case {
    const char* raw;
    std::string error;
  };
  const std::string folder = dir_.path().string();
  const Case kCases[] = {
      {"?", ""},
      {"--help", ""},
      // Where the program looked: the file as it is on the disk.
      {"alpha.war gone.war", "talvanor: File not found: GONE.WAR (looked at " + folder + "/gone.war)\n"},
      {"EMPTY.WAR ALPHA.WAR", "talvanor: Army file is empty: EMPTY.WAR\n"},
      // A path keeps its case and leaves nothing behind in the other folder.
      {"alpha.war Far/Gone.war", "talvanor: File not found: Far/Gone.war (looked at " + folder + "/Far/Gone.war)\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.raw);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    bool help = false;
    try {
      help = Start(c.raw);
    } catch (const KeyScriptEnded&) {  // the one scripted key went to the first case
      help = machine_->screen.mode() == ScreenMode::kHelp;
    }
    EXPECT_TRUE(help);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error);
    EXPECT_TRUE(out.starts_with("  Vostrel.exe Command Line Options:\n\n"
                                "  Vostrel <south.war> <north.war> (speed) (mode) (quorn)\n"))
        << out;
    EXPECT_TRUE(out.ends_with("  battle mode.\n")) << out;
  }
  EXPECT_FALSE(Exists("Far")) << "nothing is made in the folder of a missing path";
}

// An army that is no file stops the program at once with the DOS error on
// the screen, as every file error does; standard error names the file and
// what it is. Nothing waits on a pipe or reads a device, and the thing named
// stays as it was. A sparse 1 GB army is a file: it fights, and no more of it
// is read than an army file holds.
TEST_F(CommandLineTest, AnArmyThatIsNoFileIsNamedWithWhatItIs) {
  namespace fs = std::filesystem;
  const fs::path x = dir_.path() / "x.war";
  for (const HostileFile& h : HostileFiles("a file")) {
    for (const std::string raw : {"x.war alpha.war 0 2 1", "alpha.war x.war 0 2 1"}) {
      SCOPED_TRACE(h.shown + ": " + raw);
      h.make(x);
      const fs::file_type made = fs::symlink_status(x).type();
      auto machine = Machine::ForTest(dir_.path());
      machine->programs.Register("vostrel", VostrelMain);
      ::testing::internal::CaptureStderr();
      const int64_t read_before = BytesReadSoFar();
      int status = 0;
      {
        const Deadline deadline(30, "vostrel " + raw + " with x.war " + h.shown);
        status = RunGame(*machine, "vostrel", MakeCommandTail(raw));
      }
      const int64_t read = BytesReadSoFar() - read_before;
      const std::string said = ::testing::internal::GetCapturedStderr();
      if (h.plain) {
        EXPECT_EQ(status, 0) << said;
        EXPECT_EQ(fs::file_size(x), uintmax_t{1} << 30);
        EXPECT_LT(read, 1 << 20);
      } else {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(said, "talvanor: Path/File access error: X.WAR (" + h.problem + ")\n");
        EXPECT_TRUE(RowShows(machine->screen, 1, "Path/File access error"));
        EXPECT_LT(read, 64 << 10);
      }
      EXPECT_EQ(fs::symlink_status(x).type(), made) << "x.war was changed";
      fs::remove_all(x);
    }
  }
}

TEST_F(CommandLineTest, NorthFileIsCheckedFirst) {
  EXPECT_TRUE(Start("south.war north.war"));
  EXPECT_FALSE(Exists("north.war"));
  EXPECT_FALSE(Exists("south.war")) << "the south file is not looked at";
}

TEST_F(CommandLineTest, FiveWordsRunATournamentBattleAndTheRestIsIgnored) {
  EXPECT_FALSE(Start("alpha.war bravo.war 0 2 1 extra words"));
  EXPECT_EQ(settings.display_mode, 2);
  EXPECT_EQ(settings.tournament_flag, 1);
  std::string winner = dir_.Read("results.dat");
  EXPECT_TRUE(winner == "ALPHA.WAR\r\n" || winner == "BRAVO.WAR\r\n" || winner == "\r\n") << winner;
}

TEST_F(CommandLineTest, WordsThatAreNotNumbersGiveZero) {
  EXPECT_FALSE(Start("alpha.war bravo.war fast 2x 1"));
  EXPECT_EQ(settings.speed_delay, 0);
  EXPECT_EQ(settings.display_mode, 2);
}

}  // namespace
}  // namespace talvanor::testing
