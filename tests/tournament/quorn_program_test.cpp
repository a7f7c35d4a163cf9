// quorn driven through the command interpreter as the runner drives it, with a
// stand-in battle program that decides each battle by a fixed rule.
#include "tournament/quorn/quorn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/support/test_support.h"
#include "tests/tournament/text_cells.h"
#include "tournament/drelmoot.h"
#include "tournament/quorn/phase_files.h"
#include "tournament/quorn/standings.h"

namespace talvanor {
namespace {

using quorn::BattleResult;
using quorn::Tournament;
using quorn::Words;

class QuornProgramTest : public ::testing::Test {
 protected:
  QuornProgramTest() {
    for (const char* army : {"ALPHA.WAR", "BRAVO.WAR", "CHARLIE.WAR"}) dir.Write(army, "army");
    // The list as the runner found it at its start: 500 bytes above the 28
    // its progress bar leaves out.
    dir.Write("warlist.dat", std::string(528, 'x'));
  }

  Machine& machine(const std::string& keys = "") {
    if (!machine_) {
      MachineOptions options;
      options.key_script = keys;
      machine_ = Machine::ForTest(dir.path(), options);
      machine_->programs.Register("quorn", QuornMain);
      machine_->programs.Register("drelmoot", DrelmootMain);
      machine_->programs.Register("vostrel", [this](Machine& m) { StandInBattle(m); });
    }
    return *machine_;
  }
  void Run(const std::string& command) { machine().RunCommand(command); }

  // The army first in the alphabet wins, as a tournament battle reports it.
  // A missing army file gives no result, as the help screen does.
  void StandInBattle(Machine& m) {
    const auto words = Words(m.CommandTail());
    fought.push_back(words[0] + " " + words[1]);
    tails.push_back(m.CommandTail());
    files_fought.push_back(m.files.Resolve(words[0]).filename().string() + " / " +
                           m.files.Resolve(words[1]).filename().string());
    if (fought.size() == failing_battle) throw DosError("Disk full");
    if (fought.size() == killed_battle) {
      dir.Write("results.dat", words[1] + "\r\n");
      throw GameClosed{};  // the whole game ends at once, as when it is killed
    }
    const bool armies_there = m.files.Exists(words[0]) && m.files.Exists(words[1]);
    if (fought.size() != silent_battle && armies_there)
      m.files.Replace("results.dat", (stray_winner.empty() ? std::min(words[0], words[1]) : stray_winner) +
                                         "\r\n");  // as the battle program writes it
    m.EndProgram();
  }

  Tournament State() { return *quorn::LoadTournament(machine().files); }
  size_t Size(const std::string& name) { return dir.Read(name).size(); }

  // Plays phases as the runner does until quorn marks the tournament
  // complete; gives the length of warlist.dat after each phase.
  std::vector<size_t> PlayToTheEnd() {
    std::vector<size_t> sizes;
    for (int guard = 0; guard < 50 && dir.Read("final.dat") == " 0 \r\n"; ++guard) {
      Run("trun.bat");
      Run("quorn continue");
      sizes.push_back(Size("warlist.dat"));
    }
    return sizes;
  }

  testing::ScratchDir dir;
  std::unique_ptr<Machine> machine_;
  std::vector<std::string> fought;
  std::vector<std::string> tails;         // the battle program's command tails
  std::vector<std::string> files_fought;  // the files behind the two names
  size_t silent_battle = 0;   // this battle (1-based) writes no results.dat
  size_t failing_battle = 0;  // this one ends with an error
  size_t killed_battle = 0;   // the game is killed right after this one saved its result
  std::string stray_winner;   // every battle names this army as its winner
};

TEST_F(QuornProgramTest, SetUpWritesTheFirstPhase) {
  dir.Write("results.dat", "ALPHA.WAR\r\n");  // left over from another battle
  Run("quorn");
  EXPECT_EQ(dir.Read("final.dat"), " 0 \r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "results.dat"));
  const Tournament t = State();
  EXPECT_EQ(t.armies, (std::vector<std::string>{"ALPHA.WAR", "BRAVO.WAR", "CHARLIE.WAR"}));
  EXPECT_EQ(t.phases, 3);
  // The pairings to play, filled up to the length the runner measures from.
  const std::string pairings = dir.Read("warlist.dat");
  EXPECT_EQ(pairings.size(), 528u);
  EXPECT_EQ(std::count(pairings.begin(), pairings.end(), '\n'), 4);
  EXPECT_TRUE(pairings.starts_with(t.battles[0].south + " " + t.battles[0].north + "\r\n")) << pairings;
  const std::string& a = t.battles[0].south;
  const std::string& b = t.battles[0].north;
  EXPECT_EQ(dir.Read("trun.bat"), "quorn fight 1 " + a + " " + b + "\r\nquorn fight 2 " + b + " " + a + "\r\n");
  Run("trun.bat");
  EXPECT_EQ(tails, (std::vector<std::string>{a + " " + b + " 0 2 1", b + " " + a + " 0 2 1"}));
}

TEST_F(QuornProgramTest, AWholeTournamentShrinksTheListAndEndsWithTheStandings) {
  Run("quorn");
  const auto sizes = PlayToTheEnd();
  ASSERT_EQ(sizes.size(), 3u);
  // Six battles: the 500 bytes fall by a third with each phase of two.
  EXPECT_EQ(sizes[0], 28u + 334);
  EXPECT_EQ(sizes[1], 28u + 167);
  EXPECT_EQ(dir.Read("final.dat"), " 1 \r\n");
  // The finished list is the whole tournament's, for the next one's progress bar.
  const std::string whole = dir.Read("warlist.dat");
  EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 3);
  EXPECT_EQ(Words(whole).size(), 6u) << whole;  // three pairings of two armies
  EXPECT_EQ(fought.size(), 6u);

  const auto table = quorn::ComputeStandings(State());
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].army, "ALPHA.WAR");
  EXPECT_EQ(table[0].wins, 4);
  EXPECT_EQ(table[2].army, "CHARLIE.WAR");
  EXPECT_EQ(table[2].losses, 4);
  const std::string stats = dir.Read("tstats.dat");
  EXPECT_NE(stats.find("     1  ALPHA.WAR            4       4       0       0       8"), std::string::npos) << stats;
  EXPECT_NE(stats.find("     3  CHARLIE.WAR          4       0       4       0       0"), std::string::npos) << stats;
}

// The runner, stopped in its pause and resumed, runs the phase's trun.bat
// once more before `quorn continue`.
TEST_F(QuornProgramTest, AResumedPhaseFightsNothingTwice) {
  Run("quorn");
  Run("trun.bat");
  ASSERT_EQ(fought.size(), 2u);
  Run("trun.bat");
  EXPECT_EQ(fought.size(), 2u);
  Run("quorn continue");
  EXPECT_EQ(State().phase, 2);
  PlayToTheEnd();
  EXPECT_EQ(fought.size(), 6u);
}

// A battle that ends with an error (a full disk) or without a result (Esc)
// stops the phase at once and says why in a colour that shows while the
// runner hides quorn's news; the battle is fought when the phase runs again.
TEST_F(QuornProgramTest, ABattleWithoutAResultStopsThePhaseAndSaysWhy) {
  struct Case {
    size_t silent, failing;
    const char* why;
  };
  for (const Case c : {Case{1, 0, "ended without a result"}, Case{0, 1, "ended with an error"}}) {
    SCOPED_TRACE(c.why);
    machine_.reset();
    fought.clear();
    silent_battle = c.silent;
    failing_battle = c.failing;
    Run("quorn");
    machine().screen.SetTextColour(0);  // as the runner runs its commands
    EXPECT_EQ(machine().RunCommand("trun.bat"), 1);
    EXPECT_EQ(fought.size(), 1u);  // the phase's second battle is not fought
    EXPECT_EQ(State().battles[0].outcome, BattleResult::kPending);
    const Screen& screen = machine().screen;
    int row = 1;
    while (row < screen.text_rows() && testing::RowText(screen, row).find(c.why) == std::string::npos) ++row;
    ASSERT_LT(row, screen.text_rows()) << "the reason is not on the screen";
    EXPECT_EQ(testing::RowText(screen, row - 1).rfind("Battle 1 (", 0), 0u);
    EXPECT_NE(testing::CellColour(screen, row, 1), 0);
    EXPECT_NE(testing::RowText(screen, row + 1).find("The tournament stops here"), std::string::npos);

    silent_battle = failing_battle = 0;
    EXPECT_EQ(machine().RunCommand("trun.bat"), 0);
    EXPECT_EQ(fought.size(), 3u);
    EXPECT_TRUE(State().PendingBattles().empty());
    Run("quorn continue");
    EXPECT_EQ(State().phase, 2);
  }
}

// The runner stops the tournament saying "the reason is shown above": the
// reason stands above it, readable on the screen (where the runner hides its
// commands' news) and on standard error, whatever stopped the phase.
TEST_F(QuornProgramTest, TheRunnerStopsWithItsReasonShownAboveIt) {
  struct Case {
    const char* stop;
    const char* reason;
  };
  for (const Case c : {Case{"winner", "the winner DELTA.WAR is neither army"}, Case{"error", "Disk full"},
                       Case{"too large", "trun.bat: 68157440 bytes, more than a command file can hold"}}) {
    SCOPED_TRACE(c.stop);
    machine_.reset();
    Run("quorn");
    stray_winner = c.stop == std::string("winner") ? "DELTA.WAR" : "";
    failing_battle = c.stop == std::string("error") ? fought.size() + 1 : 0;
    if (c.stop == std::string("too large")) dir.WriteSparse("trun.bat", "quorn fight 1\r\n", 65 << 20);
    machine_.reset();
    ::testing::internal::CaptureStderr();
    const int status = machine("a y ~1 x").RunCommand("drelmoot");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    const size_t above = said.find("The reason is shown above");
    ASSERT_NE(above, std::string::npos) << said;
    EXPECT_LT(said.find(c.reason), above) << said;

    const Screen& screen = machine().screen;
    int stop_row = 1;
    while (stop_row <= screen.text_rows() &&
           testing::RowText(screen, stop_row).find("The reason is shown above") == std::string::npos)
      ++stop_row;
    ASSERT_LE(stop_row, screen.text_rows());
    int reason_row = 1;
    while (reason_row < stop_row && testing::RowText(screen, reason_row).find(c.reason) == std::string::npos)
      ++reason_row;
    EXPECT_LT(reason_row, stop_row) << "the reason is not on the screen above the runner's message";
  }
}

// The runner stopped (killed) at any moment of a battle and resumed runs
// trun.bat again: a result already saved counts and its battle is not fought
// again; a battle stopped before it saved its result is fought again.
TEST_F(QuornProgramTest, AResumedPhaseTakesInTheResultSavedBeforeTheStop) {
  struct Case {
    const char* moment;
    bool result_saved;  // results.dat of the battle written
    bool taken_in;      // and recorded in quorn.dat
    size_t fights;      // battles fought after the resume
  };
  for (const Case c : {Case{"during the battle", false, false, 2}, Case{"after its results.dat", true, false, 1},
                       Case{"after quorn took it in", true, true, 1}}) {
    SCOPED_TRACE(c.moment);
    machine_.reset();
    fought.clear();
    Run("quorn");
    Tournament t = State();
    const quorn::ScheduledBattle& first = t.battles[0];
    dir.Write(quorn::kStartedFile, "1 " + first.south + " " + first.north + "\r\n");
    if (c.result_saved) dir.Write("results.dat", first.north + "\r\n");  // not the stand-in's winner
    if (c.taken_in) {
      t.battles[0].outcome = BattleResult::kNorthWon;
      quorn::SaveTournament(machine().files, t);
    }
    machine_.reset();  // a fresh runner
    EXPECT_EQ(machine().RunCommand("trun.bat"), 0);
    EXPECT_EQ(fought.size(), c.fights);
    if (c.result_saved) {
      EXPECT_EQ(State().battles[0].outcome, BattleResult::kNorthWon);
    }
    EXPECT_TRUE(State().PendingBattles().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "results.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / quorn::kStartedFile));
  }
}

// The runner killed during a battle, then another battle fought in the
// folder in tournament mode: its results.dat is not the pending battle's, and
// the pending battle is fought on the resume.
TEST_F(QuornProgramTest, AResultOfAnotherBattleIsNotTakenForThePendingOne) {
  struct Case {
    const char* shown;
    const char* result;  // "" for the draw's empty line; "NORTH" for the pending battle's north army
    bool older;          // written before the pending battle was started
  };
  for (const Case c : {Case{"another pair's winner", "DELTA.WAR", false}, Case{"a draw before the start", "", true},
                       Case{"this battle's army, before the start", "NORTH", true}}) {
    SCOPED_TRACE(c.shown);
    machine_.reset();
    fought.clear();
    Run("quorn");
    const quorn::ScheduledBattle first = State().battles[0];
    dir.Write("results.dat", (c.result == std::string("NORTH") ? first.north : std::string(c.result)) + "\r\n");
    dir.Write(quorn::kStartedFile, "1 " + first.south + " " + first.north + "\r\n");
    const auto started = std::filesystem::last_write_time(dir.path() / quorn::kStartedFile);
    std::filesystem::last_write_time(dir.path() / "results.dat",
                                     started + (c.older ? -std::chrono::seconds(5) : std::chrono::seconds(5)));
    machine_.reset();  // the runner started again, the tournament resumed
    EXPECT_EQ(machine().RunCommand("trun.bat"), 0);
    ASSERT_EQ(fought.size(), 2u) << "the pending battle was not fought";
    EXPECT_EQ(fought[0], first.south + " " + first.north);
    // The stand-in's winner (the first in the alphabet), not the stray result.
    EXPECT_EQ(State().battles[0].outcome,
              first.south < first.north ? BattleResult::kSouthWon : BattleResult::kNorthWon);
  }
}

// A quorn.dat that no quorn wrote (a pipe, a folder, a device, 1 GB) is
// refused by every command that reads or replaces it, naming it and what it
// is, and stops the runner: nothing waits on it, reads it whole, rewrites it
// or takes it for no tournament at all (which would mark the tournament
// complete), and the tournament stays resumable.
TEST_F(QuornProgramTest, AStateFileNoQuornWroteIsRefusedAndLeftAlone) {
  namespace fs = std::filesystem;
  struct Command {
    const char* shown;
    const char* line;
    const char* keys;
    const char* final_dat;  // before it runs
    bool phase_fought;      // trun.bat holds nothing more to fight
  };
  const Command kCommands[] = {
      {"set-up", "quorn", "", " 0 \r\n", false},
      {"continue", "quorn continue", "", " 0 \r\n", false},
      {"a battle", "quorn fight 1 ALPHA.WAR BRAVO.WAR", "", " 0 \r\n", false},
      {"the runner resuming a phase", "drelmoot", "a y ~1 x", " 0 \r\n", false},
      {"the runner after a phase", "drelmoot", "a y ~20 x", " 0 \r\n", true},
      {"the runner setting up", "drelmoot", "a <enter> ~1 x", " 1 \r\n", false},
  };
  const fs::path state = dir.path() / quorn::kStateFile;
  for (const testing::HostileFile& h : testing::HostileFiles("a tournament file")) {
    for (const Command& c : kCommands) {
      SCOPED_TRACE(h.shown + " / " + c.shown);
      machine_.reset();
      Run("quorn");
      fs::remove(state);
      h.make(state);
      const fs::file_type made = fs::symlink_status(state).type();
      dir.Write("final.dat", c.final_dat);
      if (c.phase_fought) dir.Write("trun.bat", "");
      machine_.reset();
      ::testing::internal::CaptureStderr();
      const int64_t read_before = testing::BytesReadSoFar();
      int status = 0;
      {
        const testing::Deadline deadline(30, c.shown + (" with a quorn.dat that is " + h.shown));
        try {
          status = machine(c.keys).RunCommand(c.line);
        } catch (const KeyScriptEnded&) {
          ADD_FAILURE() << "the program went on after the refusal and waited for more keys";
        }
      }
      const int64_t read = testing::BytesReadSoFar() - read_before;
      const std::string said = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(status, 1);
      EXPECT_NE(said.find(state.string() + ": " + h.problem), std::string::npos) << said;
      EXPECT_LT(read, 1 << 20);
      EXPECT_EQ(fs::symlink_status(state).type(), made) << "quorn.dat was changed";
      if (h.plain) {
        EXPECT_EQ(fs::file_size(state), uintmax_t{1} << 30);
      }
      EXPECT_EQ(dir.Read("final.dat"), " 0 \r\n") << "the tournament is no longer resumable";
      fs::remove_all(state);
    }
  }
}

// A set-up started while a runner fights the tournament (another terminal)
// leaves every file of it as it is; once the runner has ended, it goes ahead.
TEST_F(QuornProgramTest, SetUpLeavesARunningTournamentAlone) {
  Run("quorn");
  const std::string state = dir.Read(quorn::kStateFile);
  const std::string batch = dir.Read("trun.bat");
  dir.Write("DELTA.WAR", "army");
  {
    DosFiles elsewhere(dir.path());
    const auto runner = elsewhere.TryLock(quorn::kRunnerLock);
    ASSERT_TRUE(runner);
    machine_.reset();
    EXPECT_EQ(machine().RunCommand("quorn"), 1);
    EXPECT_EQ(dir.Read(quorn::kStateFile), state);
    EXPECT_EQ(dir.Read("trun.bat"), batch);
  }
  EXPECT_EQ(machine().RunCommand("quorn"), 0);
  EXPECT_EQ(State().armies.size(), 4u);
}

// The game killed right after a battle saved its result, and the tournament
// resumed: the saved result counts, and the battle is not fought again.
TEST_F(QuornProgramTest, AResultSavedJustBeforeAKillIsNotFoughtAgain) {
  Run("quorn");
  killed_battle = 1;
  EXPECT_THROW(machine().RunCommand("trun.bat"), GameClosed);
  killed_battle = 0;
  machine_.reset();
  machine().RunCommand("trun.bat");
  EXPECT_EQ(fought.size(), 2u) << "the battle killed after its result was fought again";
  EXPECT_EQ(State().battles[0].outcome, BattleResult::kNorthWon);
}

// Long names enter under aliases; a file added before the resume takes over
// an entrant's alias. The resumed tournament still fights its own entrants.
TEST_F(QuornProgramTest, AResumedTournamentFightsItsOwnEntrants) {
  std::filesystem::remove(dir.path() / "CHARLIE.WAR");
  dir.Write("my army b.war", "b");
  dir.Write("my army c.war", "c");
  Run("quorn");
  EXPECT_EQ(State().armies, (std::vector<std::string>{"ALPHA.WAR", "BRAVO.WAR", "MYARMY~1.WAR", "MYARMY~2.WAR"}));
  dir.Write("my army a.war", "a");  // now listed as MYARMY~1.WAR
  machine_.reset();                 // the runner is started again
  PlayToTheEnd();
  ASSERT_EQ(fought.size(), 12u);
  for (const std::string& files : files_fought) EXPECT_EQ(files.find("my army a.war"), std::string::npos) << files;
  EXPECT_EQ(std::count_if(files_fought.begin(), files_fought.end(),
                          [](const std::string& f) { return f.find("my army b.war") != std::string::npos; }),
            6);
}

TEST_F(QuornProgramTest, AResultNamingNeitherArmyIsNotRecorded) {
  Run("quorn");
  const quorn::ScheduledBattle b = State().battles[0];
  dir.Write("results.dat", "DELTA.WAR\r\n");
  Run("quorn result 1 " + b.south + " " + b.north);
  EXPECT_EQ(State().battles[0].outcome, BattleResult::kPending);
  dir.Write("results.dat", "\r\n");
  Run("quorn result 1 " + b.south + " " + b.north);
  EXPECT_EQ(State().battles[0].outcome, BattleResult::kDraw);
  dir.Write("results.dat", b.north + "\r\n");
  Run("quorn result 1 " + b.south + " " + b.north);
  EXPECT_EQ(State().battles[0].outcome, BattleResult::kDraw);  // the first result stands
  dir.Write("results.dat", b.north + "\r\n");
  Run("quorn result 1 " + b.north + " " + b.south);  // not battle 1's armies
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "results.dat"));
  EXPECT_EQ(State().battles[0].outcome, BattleResult::kDraw);
}

TEST_F(QuornProgramTest, BattlesOfAnArmyFileThatWentAreVoid) {
  Run("quorn");
  std::filesystem::remove(dir.path() / "CHARLIE.WAR");
  const auto first_phase = State().PendingBattles();
  PlayToTheEnd();
  for (const auto& b : State().battles) {
    const bool gone = b.south == "CHARLIE.WAR" || b.north == "CHARLIE.WAR";
    EXPECT_EQ(b.outcome == BattleResult::kVoid, gone) << b.south << " " << b.north;
  }
  // Only the phase already written down tries the gone army, once.
  const auto tries = std::count_if(fought.begin(), fought.end(),
                                   [](const std::string& b) { return b.find("CHARLIE") != std::string::npos; });
  EXPECT_LE(tries, static_cast<long>(first_phase.size()));
  EXPECT_NE(dir.Read("tstats.dat").find("4 battles were void"), std::string::npos);
}

TEST_F(QuornProgramTest, OneArmyMakesNoTournament) {
  std::filesystem::remove(dir.path() / "BRAVO.WAR");
  std::filesystem::remove(dir.path() / "CHARLIE.WAR");
  dir.Write("EMPTY.WAR", "");
  Run("quorn");
  EXPECT_EQ(dir.Read("final.dat"), " 1 \r\n");
  EXPECT_NE(dir.Read("tstats.dat").find("at least two army files"), std::string::npos);
}

TEST_F(QuornProgramTest, ContinueWithoutATournamentCompletesIt) {
  dir.Write("final.dat", " 0 \r\n");
  Run("quorn continue");
  EXPECT_EQ(dir.Read("final.dat"), " 1 \r\n");
}

TEST_F(QuornProgramTest, TheChosenSettingsShapeTheNextTournament) {
  machine("<right> <space> + m <enter>");
  Run("quorn configure");
  EXPECT_EQ(dir.Read("quorn.cfg"), "BATTLES 3\r\nMODE 0\r\nOUT BRAVO.WAR\r\n");
  dir.Write("DELTA.WAR", "army");  // a new army takes part without being chosen
  Run("quorn");
  const Tournament t = State();
  EXPECT_EQ(t.armies, (std::vector<std::string>{"ALPHA.WAR", "CHARLIE.WAR", "DELTA.WAR"}));
  EXPECT_EQ(t.battles.size(), 9u);
  Run("trun.bat");
  ASSERT_FALSE(tails.empty());
  EXPECT_TRUE(tails[0].ends_with(" 0 0 1")) << tails[0];
}

TEST_F(QuornProgramTest, SettingsScreenKeys) {
  struct Case {
    const char* saved;  // quorn.cfg before
    const char* keys;
    const char* after;
  };
  const char* defaults = "BATTLES 2\r\nMODE 2\r\n";
  for (const Case& c : {
           Case{nullptr, "<enter>", defaults},  // a first tournament needs no choices
           Case{"BATTLES 4\r\nMODE 1\r\n", "m + <esc>", "BATTLES 4\r\nMODE 1\r\n"},
           Case{"BATTLES 20\r\nMODE 2\r\n", "+ m <enter>", "BATTLES 20\r\nMODE 0\r\n"},
           Case{nullptr, "- - <enter>", "BATTLES 1\r\nMODE 2\r\n"},
           Case{"BATTLES x\r\nMODE 7\r\n", "<enter>", defaults},
           Case{nullptr, "n <space> <enter>", "BATTLES 2\r\nMODE 2\r\nOUT BRAVO.WAR\r\nOUT CHARLIE.WAR\r\n"},
           Case{nullptr, "<down> <space> <enter>", "BATTLES 2\r\nMODE 2\r\nOUT CHARLIE.WAR\r\n"},
           Case{nullptr, "<end> <space> <left> <space> a <enter>", defaults},
           // An army left out and gone from the folder stays left out.
           Case{"BATTLES 2\r\nMODE 2\r\nOUT GONE.WAR\r\n", "<enter>", "BATTLES 2\r\nMODE 2\r\nOUT GONE.WAR\r\n"},
       }) {
    machine_.reset();
    std::filesystem::remove(dir.path() / "quorn.cfg");
    if (c.saved) dir.Write("quorn.cfg", c.saved);
    machine(c.keys);
    Run("quorn configure");
    EXPECT_EQ(dir.Read("quorn.cfg"), c.after) << c.keys;
  }
}

TEST_F(QuornProgramTest, QuestionMarkShowsTheUsage) {
  machine("x");
  ::testing::internal::CaptureStdout();
  Run("quorn ?");
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(testing::RowText(machine().screen, 2, 1, 43), "  Quorn - the Talvanor tournament organiser");
  // Standard output has the same help, without the screen's key prompt.
  EXPECT_NE(printed.find("\n  Quorn - the Talvanor tournament organiser\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("  quorn ?           this help\n"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Press any key"), std::string::npos) << printed;
}

}  // namespace
}  // namespace talvanor
