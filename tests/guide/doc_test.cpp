/*
 * Tests the player's guide from text wrapping to the screen. WrapLine cuts one line to a width.
 * LoadManual reads a folder of page files into lines, titles and chapter starts. DocViewer scrolls
 * through those lines and draws them, and DocMain runs a viewer on the machine's keyboard and
 * screen. Most tests build a small guide with WriteGuide in a scratch folder, load it, press keys,
 * then compare the viewer's state or the pixels of one text row against a screen drawn by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/support/press_keys.h"
#include "battle/rules/piece_kinds.h"
#include "guide/doc_main.h"
#include "guide/doc_viewer.h"
#include "guide/manual.h"

namespace talvanor {
namespace {

using testing::PressKeys;
using testing::ScratchDir;

// One wrapping case: the test name, the line given to WrapLine, and the pieces expected at a width
// of 10.
struct WrapCase {
  const char* name;
  const char* line;
  std::vector<std::string> pieces;
};

class WrapLineTest : public ::testing::TestWithParam<WrapCase> {};

// At width 10 "one two three four" breaks at a blank into "one two" (7) and "three four" (10); a
// tab moves to the next multiple of 8 and a carriage return is dropped; blanks at a cut vanish,
// and blanks past the width still leave an empty piece.
TEST_P(WrapLineTest, FitsTheWidth) { EXPECT_EQ(WrapLine(GetParam().line, 10), GetParam().pieces); }

INSTANTIATE_TEST_SUITE_P(Manual, WrapLineTest,
                         ::testing::Values(WrapCase{"Short", "a short", {"a short"}},
                                           WrapCase{"Empty", "", {""}},
                                           WrapCase{"AtBlanks", "one two three four", {"one two", "three four"}},
                                           WrapCase{"LongWordCut", "abcdefghijklmno", {"abcdefghij", "klmno"}},
                                           WrapCase{"Tabs", "a\tb\r", {"a       b"}},
                                           WrapCase{"BlanksAtTheCut", "abcdefghij     klm", {"abcdefghij", "klm"}},
                                           WrapCase{"TrailingBlanks", "abcdefghij   ", {"abcdefghij", ""}},
                                           WrapCase{"ManyCuts", "aaaaaaaaaabbbbbbbbbbccc d",
                                                    {"aaaaaaaaaa", "bbbbbbbbbb", "ccc d"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A guide of three pages: 40, 30 and 20 lines, each page followed by a blank line.
void WriteGuide(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // The pages are listed out of name order so that the loader must sort them. Each page gets a
  // title line plus this many lines, making 40, 30 and 20.
  const std::vector<std::pair<std::string, int>> pages = {{"02-second.txt", 29}, {"01-first.txt", 39},
                                                          {"03-third.txt", 19}};
  for (const auto& [name, lines] : pages) {
    std::string text = "Title of " + name + "\n";
    for (int i = 1; i <= lines; ++i) text += name + " line " + std::to_string(i) + "\n";
    // The unnamed stream is closed at the end of the statement, so each page is complete on disk
    // before the next is written.
    std::ofstream(folder / name) << text;
  }
}

TEST(ManualTest, ReadsPagesInNameOrder) {
  ScratchDir dir;
  WriteGuide(dir.path() / "manual");
  const auto manual = LoadManual(dir.path() / "manual", 80);
  ASSERT_TRUE(manual.has_value());
  EXPECT_EQ(manual->titles,
            (std::vector<std::string>{"Title of 01-first.txt", "Title of 02-second.txt", "Title of 03-third.txt"}));
  // The blank line after each page is counted: 40 + 1 = 41 and 41 + 30 + 1 = 72, and 72 + 20 + 1 =
  // 93 lines in all.
  EXPECT_EQ(manual->chapter_starts, (std::vector<int>{0, 41, 72}));
  EXPECT_EQ(manual->lines.size(), 93u);
  EXPECT_EQ(manual->lines[41], "Title of 02-second.txt");
  EXPECT_EQ(manual->ChapterOf(40), 0);
  EXPECT_EQ(manual->ChapterOf(41), 1);
  EXPECT_FALSE(LoadManual(dir.path() / "missing", 80).has_value());
}

// A page that is no text file a guide can hold (a pipe, a device, 1 GB) is
// not read: it stands in the guide as a page naming it and saying why, the
// other pages as they are. Nothing waits on the pipe or reads the device. A
// folder is no page at all.
TEST(ManualTest, APageThatCannotBeReadSaysWhy) {
  for (const testing::HostileFile& h : testing::HostileFiles("a page")) {
    SCOPED_TRACE(h.shown);
    ScratchDir dir;
    WriteGuide(dir.path() / "manual");
    const std::filesystem::path page_file = dir.path() / "manual/04-x.txt";
    h.make(page_file);
    const int64_t read_before = testing::BytesReadSoFar();
    std::optional<Manual> manual;
    {
      // The deadline exists only for this block, so only the load is under its limit of 30.
      const testing::Deadline deadline(30, "the guide with a page that is " + h.shown);
      manual = LoadManual(dir.path() / "manual", 80);
    }
    // A gigabyte page or a device would go far beyond 64 KiB if it were read.
    EXPECT_LT(testing::BytesReadSoFar() - read_before, 64 << 10);
    ASSERT_TRUE(manual.has_value());
    if (std::filesystem::is_directory(page_file)) {
      EXPECT_EQ(manual->titles.size(), 3u);
      continue;
    }
    ASSERT_EQ(manual->titles.size(), 4u);
    EXPECT_EQ(manual->titles[2], "Title of 03-third.txt");
    EXPECT_EQ(manual->chapter_starts[3], 93);
    std::string page;
    // The message may wrap over several lines, so the non-empty lines after 93 are joined with
    // blanks before the message is matched.
    for (size_t line = 93; line < manual->lines.size(); ++line) {
      if (!manual->lines[line].empty()) page += (page.empty() ? "" : " ") + manual->lines[line];
    }
    EXPECT_TRUE(page.starts_with(page_file.string() + ": " + h.problem)) << page;
  }
}

struct PagingCase {
  const char* name;
  const char* keys;
  int top_line;
};

class PagingTest : public ::testing::TestWithParam<PagingCase> {};

TEST_P(PagingTest, MovesThroughTheGuide) {
  ScratchDir dir;
  WriteGuide(dir.path() / "manual");
  auto machine = Machine::ForTest(dir.path());
  DocViewer viewer(*LoadManual(dir.path() / "manual", 80));
  ASSERT_EQ(viewer.last_top(), 93 - 28);
  PressKeys(*machine, GetParam().keys);
  // ReadKey gives a false key once the pressed keys run out. No paging key may make the viewer
  // leave.
  for (Key key = machine->ReadKey(); key; key = machine->ReadKey()) {
    EXPECT_EQ(viewer.HandleKey(key), DocViewer::Outcome::kStay);
  }
  EXPECT_EQ(viewer.top_line(), GetParam().top_line);
}

// Moves clamp to 65: three Page Downs reach 84 and stop at 65, and the third page's start at 72
// also shows as 65. Left first goes back to the start of the current page, 41, and only from that
// start goes on to the previous page.
INSTANTIATE_TEST_SUITE_P(DocViewer, PagingTest,
                         ::testing::Values(PagingCase{"Down", "<down> <down>", 2},
                                           PagingCase{"UpAtTheTop", "<up>", 0},
                                           PagingCase{"PageDown", "<pgdn>", 28},
                                           PagingCase{"PageDownStopsAtTheEnd", "<pgdn> <pgdn> <pgdn> <pgdn>", 65},
                                           PagingCase{"PageUp", "<pgdn> <pgdn> <pgup>", 28},
                                           PagingCase{"End", "<end>", 65},
                                           PagingCase{"Home", "<end> <home>", 0},
                                           PagingCase{"DownAtTheEnd", "<end> <down>", 65},
                                           PagingCase{"NextPage", "<right>", 41},
                                           PagingCase{"LastPageEndsAtTheEnd", "<right> <right>", 65},
                                           PagingCase{"BackToPageStart", "<right> <down> <left>", 41},
                                           PagingCase{"PreviousPage", "<right> <left>", 0},
                                           PagingCase{"OtherKeys", "x <enter> <f1>", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether text row `row` of two screens is the same, pixel for pixel.
bool SameTextRow(const Screen& a, const Screen& b, int row) {
  // Text rows are 16 pixels high and counted from 1, so row 2 covers y = 16 to 31.
  for (int y = (row - 1) * 16; y < row * 16; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    }
  }
  return true;
}

TEST(DocMainTest, ShowsThePageInViewAndLeavesOnEsc) {
  ScratchDir dir;
  WriteGuide(dir.path() / "manual");
  auto machine = Machine::ForTest(dir.path());
  // The keys are queued before DocMain starts, and the Esc at the end makes it return.
  PressKeys(*machine, "<pgdn> <down> <esc>");
  DocMain(*machine);  // returns: the program ends normally

  Screen expected;
  expected.SetTextColour(7);
  expected.PlaceCursor(2, 1);
  expected.PrintText("01-first.txt line 29", false);  // the top line after Page Down and Down
  EXPECT_TRUE(SameTextRow(machine->screen, expected, 2));
}

// The top row: the guide's name, the page title and the counter, with the
// title cut so that it never runs into the counter.
TEST(DocViewerTest, TitleStaysApartFromThePageCounter) {
  // The title for the page and the whole top row expected for it, drawn in colour 14.
  struct Case {
    const char* title;
    const char* row;
  };
  // The long title is cut so that two blanks still stand before the page counter.
  const Case kCases[] = {
      {"SHORT", " TALVANOR PLAYER'S GUIDE  -  SHORT                     page 1 of 1  line 1 of 3 "},
      {"SHOTS AND SELF-DESTRUCTION",
       " TALVANOR PLAYER'S GUIDE  -  SHOTS AND SELF-DESTRUCTI  page 1 of 1  line 1 of 3 "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.title);
    Manual manual;
    manual.lines = {c.title, "text", ""};
    manual.chapter_starts = {0};
    manual.titles = {c.title};
    Screen shown;
    DocViewer(manual).Draw(shown);
    Screen expected;
    expected.SetTextColour(14);
    expected.PlaceCursor(1, 1);
    expected.PrintText(c.row, false);
    EXPECT_TRUE(SameTextRow(shown, expected, 1));
  }
}

// With no manual folder DocMain puts its message on row 2 and takes the pressed key, so the
// keyboard is empty afterwards.
TEST(DocMainTest, SaysSoWhenThePagesAreMissing) {
  ScratchDir dir;
  auto machine = Machine::ForTest(dir.path());
  PressKeys(*machine, "x");
  DocMain(*machine);
  Screen blank;
  EXPECT_FALSE(SameTextRow(machine->screen, blank, 2));  // the message stands there
  EXPECT_TRUE(machine->keyboard.Empty());
}

// The guide in the repository: written for the 80-column screen, and naming
// the pieces as the designer does.
TEST(PlayersGuideTest, FitsTheScreenAndNamesEveryKind) {
  const std::filesystem::path folder = std::filesystem::path(TALVANOR_SOURCE_DIR) / "docs" / "manual";
  // The width of 1000 keeps any line from being wrapped, so a line too long for the screen still
  // shows as too long in the check below.
  const auto manual = LoadManual(folder, 1000);
  ASSERT_TRUE(manual.has_value());
  std::string all;
  for (const auto& line : manual->lines) {
    EXPECT_LE(line.size(), static_cast<size_t>(DocViewer::kColumns)) << line;
    all += line + "\n";
  }
  // Every entry in the piece kind table must be named somewhere in the guide.
  for (const PieceKind& kind : kPieceKindTable) {
    EXPECT_NE(all.find(std::string(kind.name)), std::string::npos) << kind.name;
  }
}

}  // namespace
}  // namespace talvanor
