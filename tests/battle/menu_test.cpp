/*
 * Tests the battle program's credits, its main menu and the program chain that leaves it.
 * MenuTest::Start builds a fresh Machine for each run with a key script, seed 7 and optional keys
 * pressed before the start. It runs ProgramStart and turns the way the program stopped into a
 * short string, keeping the settings and army names afterwards. TextAt and RowColours read the
 * screen cell by cell. ProgramChainTest runs the program through RunProgramChain, so a missing
 * program surfaces as a DosError message.
 */
#include <set>

#include "battle/shell/credits.h"
#include "platform/programs.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/screen_checks.h"

namespace talvanor::testing {
namespace {

// The battle program from its start without command-line words. Key scripts
// begin with a key that ends the credits early; the menu discards it.
class MenuTest : public BattleTest {
 protected:
  MenuTest() {
    WriteGameFiles();
    WriteQuadrantPicture("tscr", 1);
    WriteQuadrantPicture("flist", 3);
    dir_.Write("ALPHA.WAR", ArmyBytes(GeneratedArmy(1)));
    dir_.Write("BRAVO.WAR", ArmyBytes(GeneratedArmy(2)));
  }

  // Runs the program; gives how it ended: "end N", "replaced NAME", or
  // "waiting" when the script ran out while it waited for a key.
  std::string Start(const std::string& keys, const std::string& sound_file = " 0 \r\n",
                    const std::string& typed_ahead = "") {
    // snd.dat is rewritten before each run, so the sound flag the menu reads is always
    // `sound_file`.
    dir_.Write("snd.dat", sound_file);
    MachineOptions options;
    options.key_script = keys;
    options.seed = 7;
    // run_ outlives Start, so screen() and Tones() can inspect the finished run; the fixture's
    // machine_ is not used here.
    run_ = Machine::ForTest(dir_.path(), options);
    // These keys are already waiting in the keyboard before the program starts, ahead of anything
    // in the script.
    for (const char key : typed_ahead) run_->keyboard.Press(Key::Char(key));
    Vostrel program(*run_);
    std::string end;
    try {
      ProgramStart(program);
    } catch (const ProgramEnded& ended) {
      end = "end " + std::to_string(ended.status);
    } catch (const ProgramReplaced& replaced) {
      end = "replaced " + replaced.name;
    } catch (const KeyScriptEnded&) {
      end = "waiting";
    }
    // Copied here because `program` is destroyed when Start returns.
    settings_ = program.settings;
    south_ = program.south_file;
    north_ = program.north_file;
    return end;
  }
  const Screen& screen() const { return run_->screen; }
  std::vector<int> Tones() const {
    std::vector<int> tones;
    // The range from 0 to INT64_MAX takes every tone of the run; only the frequencies are kept.
    for (const Tone& tone : run_->speaker.TonesBetween(0, INT64_MAX)) tones.push_back(tone.freq_hz);
    return tones;
  }

  std::unique_ptr<Machine> run_;
  BattleSettings settings_;
  std::string south_, north_;
};

// The cells of `text` from (row, column) in `colour`.
bool TextAt(const Screen& screen, int row, int column, int colour, std::string_view text) {
  Screen expected;
  expected.SetTextColour(colour);
  expected.PlaceCursor(row, column);
  expected.PrintText(text, false);
  // Rows and columns count from 1, and each text cell is 8 pixels wide. Row 9, column 30, for
  // example, starts at x 232 and y 8 × cell_height.
  const int top = (row - 1) * screen.cell_height();
  const int left = (column - 1) * 8;
  // Every pixel of the span is compared, background included, so both the text and its colour must
  // match.
  for (int y = top; y < top + screen.cell_height(); ++y)
    for (int x = left; x < left + 8 * static_cast<int>(text.size()); ++x)
      if (screen.Pixel(x, y) != expected.Pixel(x, y)) return false;
  return true;
}

// The colours lit in text row `row` (the background 0 left out).
std::set<int> RowColours(const Screen& screen, int row) {
  std::set<int> colours;
  // Scans the full screen width across the row's cell_height pixel lines.
  for (int y = (row - 1) * screen.cell_height(); y < row * screen.cell_height(); ++y)
    for (int x = 0; x < Screen::kWidth; ++x)
      if (screen.Pixel(x, y) != 0) colours.insert(screen.Pixel(x, y));
  return colours;
}

// The 55 ticks come to about three seconds at the 18 ticks a second used for the two-second
// report. Rows 10 and 16 are checked only by colour, not by text.
TEST_F(MenuTest, CreditsStandFromColumnThirtyForThreeSeconds) {
  Vostrel program(*machine_);
  const int64_t start = machine_->clock().NowPit();
  ShowCredits(program);
  const Screen& s = machine_->screen;
  EXPECT_TRUE(TextAt(s, 9, 30, 14, "  Talvanor"));
  EXPECT_TRUE(TextAt(s, 12, 30, 15, "      Battle Module"));
  EXPECT_TRUE(TextAt(s, 13, 30, 12, "Programed by: "));
  EXPECT_TRUE(TextAt(s, 14, 30, 13, "Graphics by:  "));
  EXPECT_TRUE(TextAt(s, 15, 30, 11, "Concept by:   "));
  EXPECT_TRUE(TextAt(s, 17, 30, 15, "Beta Tester:  "));
  EXPECT_EQ(RowColours(s, 10), std::set<int>{9}) << "the author's name";
  EXPECT_EQ(RowColours(s, 16), std::set<int>{11}) << "the second concept name";
  EXPECT_EQ(s.text_colour(), 10);
  EXPECT_EQ(machine_->clock().NowPit() - start, 55 * kPitPerTick);
}

// The key ends the credits before a single tick passes, and ReadKey still returns it afterwards.
TEST_F(MenuTest, KeyDuringTheCreditsEndsThemAndIsLeftForTheMenu) {
  MachineOptions options;
  options.key_script = "k";
  auto m = Machine::ForTest(dir_.path(), options);
  Vostrel program(*m);
  ShowCredits(program);
  EXPECT_LT(m->clock().NowPit(), kPitPerTick);
  EXPECT_EQ(m->ReadKey().Code(), "k");
}

// The menu's marks, speed and sound settings after a few keys and the
// return to DOS (key 6).
struct MenuCase {
  const char* name;
  const char* sound_file;
  const char* keys;
  float speed_delay;
  const char* sound_file_after;
  std::array<bool, 4> marks;  // beside 7 (y 330), 8 (350), 9 (370), 0 (390)
  // True when the speaker recorded no tone in the whole run.
  bool silent;
};

class MenuKeysTest : public MenuTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuKeysTest, MarksAndSettings) {
  const MenuCase& c = GetParam();
  ASSERT_EQ(Start(c.keys, c.sound_file), "end 0");
  EXPECT_EQ(settings_.speed_delay, c.speed_delay);
  EXPECT_EQ(dir_.Read("snd.dat"), c.sound_file_after);
  const int ys[] = {330, 350, 370, 390};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(MarkAt(screen(), ys[i]), c.marks[i]) << "mark at y " << ys[i];
  EXPECT_EQ(Tones().empty(), c.silent);
}

// Traced from the cases: flag 0 marks 9, flag 1 marks 0 and flag 2 marks neither. Key 8 moves the
// speed mark from 7 to 8 and sets the delay to 2500. A redraw by q or an arrow puts the mark back
// beside 7 while the delay stays 2500.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuKeysTest,
    ::testing::Values(
        MenuCase{"SoundOff", " 0 \r\n", "x 6", 0, " 0 \r\n", {true, false, true, false}, true},
        MenuCase{"SoundOn", " 1 \r\n", "x 6", 0, " 1 \r\n", {true, false, false, true}, false},
        MenuCase{"SoundFlagTwo", " 2 \r\n", "x 6", 0, " 2 \r\n", {true, false, false, false}, true},
        MenuCase{"SlowCpu", " 0 \r\n", "x 7 6", 500, " 0 \r\n", {true, false, true, false}, true},
        MenuCase{"FastCpu", " 0 \r\n", "x 8 6", 2500, " 0 \r\n", {false, true, true, false}, true},
        MenuCase{"RedrawPutsTheSpeedMarkBack", " 0 \r\n", "x 8 q 6", 2500, " 0 \r\n",
                 {true, false, true, false}, true},
        MenuCase{"ArrowKeyRedraws", " 0 \r\n", "x 8 <up> 6", 2500, " 0 \r\n", {true, false, true, false}, true},
        MenuCase{"NoSoundKey", " 1 \r\n", "x 9 6", 0, " 0 \r\n", {true, false, true, false}, false},
        MenuCase{"SoundKeyAfterFlagTwo", " 2 \r\n", "x 0 6", 0, " 1 \r\n", {true, false, false, true}, false}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return info.param.name; });

TEST_F(MenuTest, TitleStepDrawsTheCaptionsAndMenuLines) {
  ASSERT_EQ(Start("x 6"), "end 0");
  EXPECT_EQ(screen().Pixel(5, 200), 1) << "the title picture";
  EXPECT_TRUE(ShowsText(screen(), 135, 10, 0, 3, "BATTLE MODULE"));
  EXPECT_TRUE(ShowsText(screen(), 560, 10, 0, 3, "1.0"));
  EXPECT_TRUE(ShowsText(screen(), 110, 350, 14, 4, "    2 - DESIGN MODULE                8 - FAST CPU"));
  EXPECT_TRUE(ShowsText(screen(), 110, 390, 14, 4, "    4 - ABOUT TALVANOR               0 - SOUND"));
  EXPECT_TRUE(ShowsText(screen(), 110, 430, 14, 4, "    6 - RETURN TO DOS"));
  EXPECT_TRUE(ShowsText(screen(), 406, 370, 14, 4, "9 - NO SOUND")) << "the second column at x 406";
}

TEST_F(MenuTest, UpToThreeKeysTypedAheadAreDiscarded) {
  // 0, 0 and 0 go; 9 counts; 6 comes later and ends the program.
  ASSERT_EQ(Start("~5 6", " 2 \r\n", "0009"), "end 0");
  // The file began as " 2 ". The " 0 " left in it shows that the 9 was taken, since a 0 key after
  // flag 2 writes " 1 ", as the SoundKeyAfterFlagTwo case shows.
  EXPECT_EQ(dir_.Read("snd.dat"), " 0 \r\n");
}

// Keys 2, 3 and 6 leave with one 5000 Hz tone after the key click.
struct LeaveCase {
  const char* key;
  const char* end;
};

class LeaveTest : public MenuTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, LeavesWithATone) {
  ASSERT_EQ(Start(std::string("x ") + GetParam().key, " 1 \r\n"), GetParam().end);
  std::vector<int> tones = Tones();
  ASSERT_GE(tones.size(), 3u);
  // Only the last three tones are compared, so the number and kind of earlier tones do not matter.
  EXPECT_EQ(std::vector<int>(tones.end() - 3, tones.end()), (std::vector<int>{5000, 37, 5000}));
}

// Keys 2 and 3 hand over to another program by name, while key 6 ends with status 0.
INSTANTIATE_TEST_SUITE_P(Menu, LeaveTest,
                         ::testing::Values(LeaveCase{"2", "replaced design.exe"},
                                           LeaveCase{"3", "replaced drelmoot.exe"}, LeaveCase{"6", "end 0"}),
                         [](const auto& info) { return std::string("Key") + info.param.key; });

// The program chain as the game's executable runs it: other programs take
// the battle program's place, or the game stops with the platform's error.
class ProgramChainTest : public MenuTest {
 protected:
  // Only vostrel is registered, so any other program stays unknown unless the test registers it.
  std::unique_ptr<Machine> ChainMachine(const std::string& keys) {
    dir_.Write("snd.dat", " 0 \r\n");
    MachineOptions options;
    options.key_script = keys;
    auto m = Machine::ForTest(dir_.path(), options);
    m->programs.Register("vostrel", VostrelMain);
    return m;
  }
  // The platform's error message, or "" when the chain ended normally.
  static std::string ChainError(Machine& m) {
    try {
      // An empty command tail starts the program at its menu, with no army files named.
      RunProgramChain(m, "vostrel", "");
    } catch (const DosError& error) {
      return error.what();
    }
    return "";
  }
};

TEST_F(ProgramChainTest, DesignerAndTournamentRunnerTakeThePlaceOrAreNotFound) {
  // Each key is run twice: once with its program missing and once with it registered.
  for (const auto& [key, program] : {std::pair{"2", "design"}, std::pair{"3", "drelmoot"}}) {
    SCOPED_TRACE(program);
    auto missing = ChainMachine(std::string("x ") + key);
    EXPECT_EQ(ChainError(*missing), "File not found");

    auto present = ChainMachine(std::string("x ") + key);
    // The "not run" start value makes the check below fail if the registered program never ran.
    std::string tail = "not run";
    present->programs.Register(program, [&](Machine& machine) { tail = machine.CommandTail(); });
    EXPECT_EQ(ChainError(*present), "");
    EXPECT_EQ(tail, "") << "started with the same empty command tail";
  }
}

// The viewer leaves the screen in help mode and cleared. The checks show that the battle program
// sets the main mode again and redraws the title and the speed mark at y 330.
TEST_F(ProgramChainTest, AboutRunsTheViewerAndComesBackToTheTitle) {
  auto m = ChainMachine("x 4 6");
  int viewer_runs = 0;
  m->programs.Register("doc", [&](Machine& machine) {
    ++viewer_runs;
    machine.screen.SetScreen(ScreenMode::kHelp);
    machine.screen.ClearScreen();
  });
  EXPECT_EQ(ChainError(*m), "");
  EXPECT_EQ(viewer_runs, 1);
  EXPECT_EQ(m->screen.mode(), ScreenMode::kMain);
  EXPECT_EQ(m->screen.Pixel(5, 400), 1) << "the title picture again";
  EXPECT_TRUE(MarkAt(m->screen, 330));
}

// Start registers no viewer, yet the program still ends with status 0 after showing the title
// again.
TEST_F(MenuTest, MissingViewerIsReportedAndTheTitleFollows) {
  ASSERT_EQ(Start("x 4 6"), "end 0");
  EXPECT_EQ(screen().Pixel(5, 200), 1);
  EXPECT_TRUE(MarkAt(screen(), 330));
}

TEST_F(MenuTest, BattleKeyChoosesTheArmiesAndFightsWithTheMenuSettings) {
  const std::string end = Start("x 8 1 x s <down> n <enter> <esc>");
  // A battle started from the menu may end or restart the battle program, so either ending passes.
  EXPECT_TRUE(end == "end 0" || end == "replaced vostrel") << end;
  // Army names come back padded with blanks to twelve characters: "ALPHA.WAR" has 9 characters,
  // plus 3 blanks.
  EXPECT_EQ(south_, "ALPHA.WAR   ");
  EXPECT_EQ(north_, "BRAVO.WAR   ");
  // The delay set by key 8 carries into the battle; a menu battle uses display mode 0 and
  // tournament flag 0.
  EXPECT_EQ(settings_.speed_delay, 2500);
  EXPECT_EQ(settings_.display_mode, 0);
  EXPECT_EQ(settings_.tournament_flag, 0);
}

}  // namespace
}  // namespace talvanor::testing
