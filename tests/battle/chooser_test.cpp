/*
 * Tests the army chooser. Each Choose runs ChooseArmyFiles on a fresh machine driven by a key
 * script. The chooser writes the .WAR names to warlist.dat and draws them in a fixed 5 x 23 grid
 * under a header. The tests check the cursor moves and their edges with the click sound, the
 * refusal to leave until both sides hold a .WAR name, the display of the chosen names, the
 * conversion of odd file names, and which entry the grid reaches with more than 115 files.
 */
#include "battle/armies/chooser.h"

#include <cstdio>

#include "tests/battle/battle_fixture.h"
#include "tests/battle/screen_checks.h"

namespace talvanor::testing {
namespace {

const std::string kBlankEntry(12, ' ');

// Army file names A001.WAR, A002.WAR, ... in the order they are listed.
std::string Numbered(int n) {
  char name[16];
  // For example, 7 gives "A007.WAR".
  std::snprintf(name, sizeof name, "A%03d.WAR", n);
  return name;
}

struct Chosen {
  bool returned = false;  // false: still waiting for a key when the script ran out
  std::string south;
  std::string north;
};

class ChooserTest : public BattleTest {
 protected:
  // The list is drawn over the flist picture in colour 3, so an empty place keeps colour 3.
  ChooserTest() { WriteQuadrantPicture("flist", 3); }

  void WriteArmies(int count) {
    for (int n = 1; n <= count; ++n) dir_.Write(Numbered(n), "army");
  }

  // Opens the chooser with `keys`. The leading x is pressed during the pause
  // after the listing and discarded by the key loop, as a real key would be.
  Chosen Choose(const std::string& keys, float sound_flag = 0) {
    MachineOptions options;
    options.key_script = "x " + keys;
    // run_ outlives the call so that tests can inspect its screen and speaker afterwards.
    run_ = Machine::ForTest(dir_.path(), options);
    Vostrel program(*run_);
    program.settings.sound_flag = sound_flag;
    Chosen chosen;
    try {
      ChooseArmyFiles(program, chosen.south, chosen.north);
      chosen.returned = true;
    } catch (const KeyScriptEnded&) {
    }
    return chosen;
  }
  const Screen& screen() const { return run_->screen; }
  bool Clicked() const {
    // The click is the 5000 Hz tone, and any one such tone among all those played counts.
    for (const Tone& tone : run_->speaker.TonesBetween(0, INT64_MAX))
      if (tone.freq_hz == 5000) return true;
    return false;
  }

  std::unique_ptr<Machine> run_;
};

TEST_F(ChooserTest, ListsTheArmyFilesUnderTheHeaderAndMarksTheCursor) {
  WriteArmies(3);
  dir_.Write("NOTES.TXT", "not an army");
  Choose("");
  // Only the .WAR files are listed, each followed by a CR LF.
  EXPECT_EQ(dir_.Read("warlist.dat"), "A001.WAR\r\nA002.WAR\r\nA003.WAR\r\n");
  EXPECT_TRUE(ShowsText(screen(), 1, 1, 14, 4,
                        " WAR FILES     S - SELECT SOUTH ARMY    N - SELECT NORTH ARMY      ESC - DONE   "));
  // The cursor entry is drawn on box colour 4 and the others on 0. Entries start at y 15 and lie
  // 15 pixels apart.
  EXPECT_TRUE(ShowsText(screen(), 10, 15, 15, 4, "A001.WAR    ")) << "the cursor starts on entry 1";
  EXPECT_TRUE(ShowsText(screen(), 10, 30, 15, 0, "A002.WAR    "));
  EXPECT_TRUE(ShowsText(screen(), 10, 45, 15, 0, "A003.WAR    "));
  // (20,65) falls in the fourth entry's place, which still shows the flist colour.
  EXPECT_EQ(screen().Pixel(20, 65), 3) << "nothing is drawn for unfilled entries";
}

// Arrow keys move the cursor over the fixed 5 x 23 grid; at an edge they act
// like any other key: the chosen names are redrawn and the click sounds.
struct CursorCase {
  const char* name;
  int files;
  const char* keys;
  int x, y;
  bool clicked;
};

class CursorTest : public ChooserTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorTest, MovesInsideTheGridOnly) {
  const CursorCase& c = GetParam();
  WriteArmies(c.files);
  Choose(c.keys, 1);
  EXPECT_EQ(BoxColourAt(screen(), c.x, c.y), 4) << "cursor at " << c.x << "," << c.y;
  EXPECT_EQ(Clicked(), c.clicked);
}

// From row 1, 22 downs reach row 23 at y 15+22*15 = 345.
const std::string kDown22 = [] {
  std::string keys;
  for (int i = 0; i < 22; ++i) keys += "<down> ";
  return keys;
}();
const std::string kBottomThenDown = kDown22 + "<down>";

// Columns lie 130 pixels apart (x 10, 140, ..., 530) and rows 15 apart. A move inside the grid is
// silent, even onto an unfilled entry. A move past an edge or any other key plays the click,
// because sound_flag is 1.
INSTANTIATE_TEST_SUITE_P(
    Chooser, CursorTest,
    ::testing::Values(CursorCase{"DownOntoUnfilledEntries", 3, "<down> <down> <down>", 10, 60, false},
                      CursorCase{"RightToTheSecondColumn", 24, "<right>", 140, 15, false},
                      CursorCase{"RightThenLeft", 24, "<right> <left>", 10, 15, false},
                      CursorCase{"UpAtTheTop", 3, "<up>", 10, 15, true},
                      CursorCase{"LeftInTheFirstColumn", 3, "<left>", 10, 15, true},
                      CursorCase{"DownAtTheBottom", 3, kBottomThenDown.c_str(), 10, 345, true},
                      CursorCase{"RightInTheFifthColumn", 3, "<right> <right> <right> <right> <right>", 530, 15,
                                 true},
                      CursorCase{"OtherKey", 3, "q", 10, 15, true}),
    [](const ::testing::TestParamInfo<CursorCase>& info) { return info.param.name; });

TEST_F(ChooserTest, TwentyFourthFileStartsTheSecondColumn) {
  WriteArmies(24);
  Chosen chosen = Choose("<right> s n <enter>");
  // Each column holds 23 entries, so A023 ends the first column and A024 heads the second.
  EXPECT_TRUE(ShowsText(screen(), 140, 15, 15, 0, "A024.WAR    "));
  EXPECT_TRUE(ShowsText(screen(), 10, 345, 15, 0, "A023.WAR    "));
  ASSERT_TRUE(chosen.returned);
  // Chosen names come back padded to 12 characters.
  EXPECT_EQ(chosen.south, "A024.WAR    ");
}

// Esc and Enter are refused until both names hold ".WAR".
struct ExitCase {
  const char* name;
  const char* keys;
  bool returned;
  const char* south;
  const char* north;
};

class ExitTest : public ChooserTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTest, LeavesOnlyWithTwoArmies) {
  const ExitCase& c = GetParam();
  WriteArmies(3);
  Chosen chosen = Choose(c.keys);
  EXPECT_EQ(chosen.returned, c.returned);
  EXPECT_EQ(chosen.south, c.south);
  EXPECT_EQ(chosen.north, c.north);
}

// Choosing an unfilled entry leaves twelve blanks, so Esc is refused until a real entry is chosen
// again. The same army may be chosen for both sides, and either case of S and N works.
INSTANTIATE_TEST_SUITE_P(
    Chooser, ExitTest,
    ::testing::Values(
        ExitCase{"NorthMissing", "s <esc>", false, "A001.WAR    ", ""},
        ExitCase{"SameArmyOnBothSides", "n s <enter>", true, "A001.WAR    ", "A001.WAR    "},
        ExitCase{"EitherCase", "S <down> n <esc>", true, "A001.WAR    ", "A002.WAR    "},
        ExitCase{"UnfilledEntryIsRefused", "<down> <down> <down> s <up> n <esc>", false, "            ",
                 "A003.WAR    "},
        ExitCase{"ChosenAgainAfterRefusal", "<down> <down> <down> s <up> n <esc> <up> s <enter>", true,
                 "A002.WAR    ", "A003.WAR    "}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

TEST_F(ChooserTest, ChosenNamesAreShownNorthLeftSouthRight) {
  WriteArmies(3);
  Choose("s <down> n");
  // North is shown on the left at x 100 on box colour 1, and south on the right at x 400 on box
  // colour 4.
  EXPECT_TRUE(ShowsText(screen(), 100, 420, 14, 1, "A002.WAR    "));
  EXPECT_TRUE(ShowsText(screen(), 400, 420, 14, 4, "A001.WAR    "));
}

TEST_F(ChooserTest, LowerCaseAndLongNamesAreListedAndOpenTheRealFiles) {
  dir_.Write("alpha.war", "lower");
  dir_.Write("My Long Army.war", "long");
  dir_.Write("Zed.War", "mixed");
  Chosen chosen = Choose("<down> s n <down> n <enter>");
  const std::string listing = dir_.Read("warlist.dat");
  // Names are listed in upper case, and "My Long Army" becomes a six-letter stem plus "~1".
  EXPECT_EQ(listing, "ALPHA.WAR\r\nMYLONG~1.WAR\r\nZED.WAR\r\n");
  ASSERT_TRUE(chosen.returned);
  EXPECT_EQ(chosen.south, "MYLONG~1.WAR");
  EXPECT_EQ(chosen.north, "ZED.WAR     ");
  // Resolve maps each listed short name back to the real file in the folder.
  EXPECT_EQ(run_->files.Resolve(chosen.south), dir_.path() / "My Long Army.war");
  EXPECT_EQ(run_->files.Resolve(chosen.north), dir_.path() / "Zed.War");
}

TEST_F(ChooserTest, MoreThanTwoHundredFilesKeepTheGridReachable) {
  WriteArmies(205);
  // Four rights and 22 downs reach column 5, row 23, which is entry 4*23+23 = 115, the grid's last
  // cell. Both sides then choose the file listed there.
  Chosen chosen = Choose("<right> <right> <right> <right> " + kDown22 + "s n <esc>");
  ASSERT_TRUE(chosen.returned);
  EXPECT_EQ(chosen.south, "A115.WAR    ") << "the last entry the grid reaches";
}

}  // namespace
}  // namespace talvanor::testing
