#include <sys/resource.h>

#include <csignal>

#include "battle/rules/army_file.h"
#include "battle/armies/load_armies.h"
#include "battle/outcome/reports.h"
#include "tests/battle/battle_fixture.h"

namespace talvanor::testing {
namespace {

class EndingsTest : public BattleTest {
 protected:
  EndingsTest() {
    ArmyFile army;
    army.wins = 3;
    army.losses = 4;
    dir_.Write("NORTH.WAR", ArmyBytes(army));
    dir_.Write("SOUTH.WAR", ArmyBytes(army));
  }
  float Wins(const char* name) { return ReadRecord(name, kWinsOffset); }
  float Losses(const char* name) { return ReadRecord(name, kLossesOffset); }
};

TEST_F(EndingsTest, VictoriesRecordAndEndOrRestart) {
  struct Case {
    Ending ending;
    float tournament;
    const char* winner;
    const char* loser;
  };
  const Case cases[] = {
      {Ending::kNorth, 1, "NORTH.WAR", "SOUTH.WAR"},
      {Ending::kSouth, 1, "SOUTH.WAR", "NORTH.WAR"},
      {Ending::kNorth, 0, "NORTH.WAR", "SOUTH.WAR"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir_.path() / "results.dat");
    float wins = Wins(c.winner);
    float losses = Losses(c.loser);
    v.settings.tournament_flag = c.tournament;
    if (c.tournament == 1) {
      EXPECT_THROW(FinishBattle(v, c.ending), ProgramEnded);
      EXPECT_EQ(dir_.Read("results.dat"), std::string(c.winner) + "\r\n");
    } else {
      try {
        FinishBattle(v, c.ending);
        ADD_FAILURE() << "the report returned";
      } catch (const ProgramReplaced& replaced) {
        EXPECT_EQ(replaced.name, "vostrel");
      }
      EXPECT_FALSE(std::filesystem::exists(dir_.path() / "results.dat"));
    }
    EXPECT_EQ(Wins(c.winner), wins + 1);
    EXPECT_EQ(Losses(c.loser), losses + 1);
  }
}

TEST_F(EndingsTest, TimeLimitGoesToTheHigherScore) {
  v.settings.tournament_flag = 1;
  EXPECT_THROW(FinishBattle(v, Ending::kTimeNorth), ProgramEnded);
  EXPECT_EQ(Wins("NORTH.WAR"), 4);
  EXPECT_EQ(Losses("SOUTH.WAR"), 5);
  EXPECT_EQ(Losses("NORTH.WAR"), 4);
  EXPECT_EQ(dir_.Read("results.dat"), "NORTH.WAR\r\n");
}

TEST_F(EndingsTest, DrawRecordsNothing) {
  v.settings.tournament_flag = 1;
  std::string north = dir_.Read("NORTH.WAR");
  EXPECT_THROW(FinishBattle(v, Ending::kDraw), ProgramEnded);
  EXPECT_EQ(dir_.Read("NORTH.WAR"), north);
  EXPECT_EQ(dir_.Read("results.dat"), "\r\n");
}

TEST_F(EndingsTest, SameFileForBothArmiesGetsAWinAndALoss) {
  v.settings.tournament_flag = 1;
  v.south_file = "NORTH.WAR";
  EXPECT_THROW(FinishBattle(v, Ending::kSouth), ProgramEnded);
  EXPECT_EQ(Wins("NORTH.WAR"), 4);
  EXPECT_EQ(Losses("NORTH.WAR"), 5);
}

TEST_F(EndingsTest, WinnerNameLosesTrailingBlanksInResults) {
  v.settings.tournament_flag = 1;
  v.north_file = "NORTH.WAR   ";
  EXPECT_THROW(FinishBattle(v, Ending::kNorth), ProgramEnded);
  EXPECT_EQ(dir_.Read("results.dat"), "NORTH.WAR\r\n");
}

TEST_F(EndingsTest, RecordOfAShortFileKeepsItsBytes) {
  v.settings.tournament_flag = 1;
  dir_.Write("NORTH.WAR", "designer bytes");
  EXPECT_THROW(FinishBattle(v, Ending::kNorth), ProgramEnded);
  std::string after = dir_.Read("NORTH.WAR");
  EXPECT_EQ(after.substr(0, 14), "designer bytes");
  EXPECT_EQ(Wins("NORTH.WAR"), 1);
}

TEST_F(EndingsTest, TournamentReportIsShownForTwoSeconds) {
  WriteQuadrantPicture("backgr", 1);
  v.set_mode(DisplayMode::kPictures);
  v.settings.tournament_flag = 1;
  v.battle.state().north_score = 3;
  int64_t before = machine_->clock().NowPit();
  EXPECT_THROW(FinishBattle(v, Ending::kTimeNorth), ProgramEnded);
  EXPECT_GE(machine_->clock().NowPit() - before, 2 * 18 * kPitPerTick);
  EXPECT_EQ(machine_->screen.Pixel(600, 450), 1) << "the report picture";
  int boxes = 0;
  for (int x = 70; x < 240; ++x) boxes += machine_->screen.Pixel(x, 62) == 9;
  EXPECT_GT(boxes, 0) << "the headline on its boxes";
  EXPECT_EQ(dir_.Read("results.dat"), "NORTH.WAR\r\n");
}

// Only flag 0 waits for a key after the report; with no key to come, a wait
// would end the headless run instead of restarting the battle.
TEST_F(EndingsTest, OtherTournamentFlagsRestartWithoutWaiting) {
  WriteQuadrantPicture("backgr", 1);
  v.set_mode(DisplayMode::kPictures);
  v.battle.state().north_score = 3;
  for (float flag : {2.0f, -1.0f, 0.5f}) {
    v.settings.tournament_flag = flag;
    int64_t before = machine_->clock().NowPit();
    EXPECT_THROW(FinishBattle(v, Ending::kTimeNorth), ProgramReplaced) << "flag " << flag;
    EXPECT_LT(machine_->clock().NowPit() - before, 18 * kPitPerTick) << "flag " << flag;
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "results.dat"));
  }
}

// A battle whose result cannot be saved adds nothing to any record: results.dat
// is written before the records and taken back when a record fails, and the
// winner's win is taken back when the loser's file cannot take the loss.
class UnsavedResultTest : public EndingsTest {
 protected:
  void TearDown() override { UnlimitFileSize(); }
  // Writes at or beyond `bytes` fail as on a full disk.
  void LimitFileSize(rlim_t bytes) {
    limited_ = true;
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_limit_);
    rlimit small = old_limit_;
    small.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  void UnlimitFileSize() {
    if (!limited_) return;
    limited_ = false;
    setrlimit(RLIMIT_FSIZE, &old_limit_);
    std::signal(SIGXFSZ, previous_handler_);
  }
  bool limited_ = false;
  rlimit old_limit_{};
  void (*previous_handler_)(int) = SIG_DFL;
};

TEST_F(UnsavedResultTest, AddsNothingToAnyRecord) {
  struct Case {
    const char* what;
    rlim_t file_size_limit;  // 0: results.dat cannot be written
    float tournament;
  };
  for (const Case c : {Case{"results.dat", 0, 1}, Case{"the winner's file", kWinsOffset - 1, 1},
                       Case{"the loser's file", kLossesOffset - 1, 1}, Case{"the loser's file, menu battle", kLossesOffset - 1, 0}}) {
    SCOPED_TRACE(c.what);
    v.settings.tournament_flag = c.tournament;
    if (c.file_size_limit == 0) {
      std::filesystem::create_directory(dir_.path() / "results.dat");  // no file can replace it
    } else {
      LimitFileSize(c.file_size_limit);
    }
    EXPECT_THROW(FinishBattle(v, Ending::kSouth), DosError);
    UnlimitFileSize();
    if (c.file_size_limit != 0) {
      EXPECT_FALSE(std::filesystem::exists(dir_.path() / "results.dat"));
    }
    std::filesystem::remove_all(dir_.path() / "results.dat");
    for (const char* army_file : {"NORTH.WAR", "SOUTH.WAR"}) {
      EXPECT_EQ(Wins(army_file), 3) << army_file;
      EXPECT_EQ(Losses(army_file), 4) << army_file;
    }
  }
}

// An army file that is a symbolic link fights, but the record behind the link
// is left alone, with a notice; the other army's record and the result count.
TEST_F(EndingsTest, ALinkedArmyFightsButItsRecordIsLeftAlone) {
  testing::ScratchDir elsewhere;
  const std::string shared = dir_.Read("SOUTH.WAR");
  elsewhere.Write("shared.war", shared);
  std::filesystem::remove(dir_.path() / "SOUTH.WAR");
  std::filesystem::create_symlink(elsewhere.path() / "shared.war", dir_.path() / "SOUTH.WAR");
  v.settings.tournament_flag = 1;
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(FinishBattle(v, Ending::kSouth), ProgramEnded);
  const std::string notice = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(notice.find("SOUTH.WAR is a symbolic link"), std::string::npos) << notice;
  EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 1);
  EXPECT_EQ(elsewhere.Read("shared.war"), shared);
  EXPECT_EQ(Wins("SOUTH.WAR"), 3);  // read through the link
  EXPECT_EQ(Losses("NORTH.WAR"), 5);
  EXPECT_EQ(dir_.Read("results.dat"), "SOUTH.WAR\r\n");
}

// An army that was no whole army file when the battle began (a designer's
// layout text, a cut file) fights, but no record is written into it: the text
// stays as it was, with a notice that says what to do; the other army's
// record and the result count.
TEST_F(EndingsTest, NoRecordIsWrittenIntoWhatWasNoArmyFile) {
  struct Case {
    const char* shown;
    std::string south;  // the file's bytes
    Ending ending;
  };
  const std::string layout = "author: Ann\n" + std::string(40, '.') + "\n";
  const Case cases[] = {
      {"a layout text that won", layout, Ending::kSouth},
      {"a layout text that lost", layout, Ending::kNorth},
      {"an army file cut short", ArmyBytes(ArmyFile{}).substr(0, 14000), Ending::kSouth},
  };
  for (const Case& c : cases) {
    dir_.Write("SOUTH.WAR", c.south);
    dir_.Write("NORTH.WAR", ArmyBytes(ArmyFile{}));
    v.partial_armies.clear();
    LoadArmies(v);
    v.settings.tournament_flag = 1;
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(FinishBattle(v, c.ending), ProgramEnded) << c.shown;
    const std::string notice = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(notice.find("SOUTH.WAR was not a whole army file"), std::string::npos) << c.shown << ": " << notice;
    EXPECT_NE(notice.find("wartool make"), std::string::npos) << c.shown << ": " << notice;
    EXPECT_EQ(dir_.Read("SOUTH.WAR"), c.south) << c.shown;
    EXPECT_EQ(c.ending == Ending::kSouth ? Losses("NORTH.WAR") : Wins("NORTH.WAR"), 1) << c.shown;
  }
}

}  // namespace
}  // namespace talvanor::testing
