/*
 * Tests the army layout text and the wartool command line. On the layout side, it checks that
 * formatting and parsing round-trip, that the legend is fixed word for word, and how cell codes
 * map to characters. It also checks that layout words are read in any case and that errors name
 * their line. On the command side, it runs make, show and reset in a scratch folder and checks
 * exit statuses, messages and files written. It also requires that make keeps an army to exactly
 * one key piece unless forced. Finally, every shipped demo layout is parsed and checked.
 */
#include "wartool/wartool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/support/test_support.h"
#include "wartool/armies/army_layout.h"

namespace talvanor::wartool {
namespace {

// Gives `count` copies of `row`, each ending in a newline.
std::string Rows(const std::string& row, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += row + "\n";
  return out;
}
// A row with all 40 cells empty; a layout row needs exactly 40 cells.
const std::string kEmptyRow(40, '.');

// An army with every kind, codes without a character and odd author bytes.
ArmyFile Sample() {
  ArmyFile army;
  for (int k = 0; k <= 18; ++k) army.cell(1 + k, 2 * k + 1) = static_cast<float>(k);
  army.cell(20, 40) = 19;
  army.cell(20, 39) = -50;
  army.cell(20, 38) = 2.5f;
  army.author = "Ann \\ B\tC" + std::string(12, ' ');
  army.wins = 12;
  army.losses = 0.5f;
  return army;
}

TEST(WartoolTest, LayoutTextRoundTrips) {
  const ArmyFile army = Sample();
  const std::string text = FormatLayout(army);
  const ArmyFile back = ParseLayout(text);
  EXPECT_EQ(back.cells, army.cells);
  EXPECT_EQ(back.author, army.author);
  EXPECT_EQ(back.wins, army.wins);
  EXPECT_EQ(back.losses, army.losses);
  EXPECT_EQ(FormatLayout(back), text);
  // Kind 9 is set at row 10, column 19, so that row's line starts with eighteen dots and then '9'.
  EXPECT_NE(text.find("\n" + std::string(18, '.') + "9"), std::string::npos) << text;  // kind 9 at row 10, column 19
}

// Layout files written before keep their legend word for word.
TEST(WartoolTest, LegendDescribesEveryKindFromTheTable) {
  EXPECT_EQ(LayoutLegend(),
      "# Talvanor army layout. 20 rows of 40 cells in the army's own frame: the\n"
      "# home row (the army's own edge of the battlefield) first, the front row\n"
      "# (next to the enemy) last. One character per cell:\n"
      "#   .  empty\n"
      "#   1  SNIPER     kind 1, fires 10\n"
      "#   2  RIFLEMAN   kind 2, fires 8\n"
      "#   3  SAPPER     kind 3, homes in, takes barriers\n"
      "#   4  SWEEPER    kind 4, homes in, takes mines\n"
      "#   5  MORTAR     kind 5, fires 5\n"
      "#   6  BOMBER     kind 6, blows itself up\n"
      "#   7  MINE       kind 7, never moves\n"
      "#   8  BARRIER    kind 8, never moves\n"
      "#   9  COMMANDER  kind 9, the key piece (exactly one per army), fires 6\n"
      "#   a  BLASTER    kind 10, fires 4\n"
      "#   b  TROOPER    kind 11\n"
      "#   c  HOWITZER   kind 12, fires 8\n"
      "#   d  GUARD      kind 13\n"
      "#   e  KNIGHT     kind 14\n"
      "#   f  WARDEN     kind 15\n"
      "#   g  LANCER     kind 16, fires 6\n"
      "#   h  TITAN      kind 17\n"
      "#   i  HUNTER     kind 18, homes in, blows itself up, takes mines and barriers\n"
      "#   ?  any other code, given on a line \"cell ROW COLUMN CODE\"\n"
      "# Other lines: \"author: NAME\" (up to 21 characters, \\xHH for odd bytes),\n"
      "# \"wins: N\" and \"losses: N\" (0 when left out); lines starting with # are comments.\n");
}

TEST(WartoolTest, CellCharacters) {
  EXPECT_EQ(CellChar(0), '.');
  EXPECT_EQ(CellChar(9), '9');
  EXPECT_EQ(CellChar(10), 'a');
  EXPECT_EQ(CellChar(18), 'i');
  // Codes above 18, negative codes, fractions and NaN all show as '?'.
  for (float odd : {19.f, -1.f, 0.5f, std::nanf("")}) EXPECT_EQ(CellChar(odd), '?') << odd;
}

TEST(WartoolTest, UpperCaseLettersAndDefaultRecord) {
  // The twentieth row starts "AI", and upper-case letters read as kinds 10 and 18. With no wins
  // line, wins is 0, and the author "X" is padded with spaces to 21 characters.
  const ArmyFile army = ParseLayout("# a comment\nauthor: X\n" + Rows(kEmptyRow, 19) + "AI" + kEmptyRow.substr(2) + "\n");
  EXPECT_EQ(army.cell(20, 1), 10);
  EXPECT_EQ(army.cell(20, 2), 18);
  EXPECT_EQ(army.wins, 0);
  EXPECT_EQ(army.author, "X" + std::string(20, ' '));
}

TEST(WartoolTest, TheWordsOfALayoutInAnyCase) {
  // The words are matched in any case; the '?' at row 20, column 1 takes its code 19 from the
  // "Cell" line.
  const ArmyFile army = ParseLayout("Author: Ann\nWINS: 3\nLosses: 1\n" + Rows(kEmptyRow, 19) + "?" +
                                    kEmptyRow.substr(1) + "\nCell 20 1 19\n");
  EXPECT_EQ(army.author, "Ann" + std::string(18, ' '));
  EXPECT_EQ(army.wins, 3);
  EXPECT_EQ(army.losses, 1);
  EXPECT_EQ(army.cell(20, 1), 19);
}

TEST(WartoolTest, BadLayoutsAreRefusedWithTheLine) {
  const std::string head = "author: X\n";
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {Rows(kEmptyRow, 20), "no \"author:\" line"},
      {head + Rows(kEmptyRow, 19), "has 19 rows"},
      {head + Rows(kEmptyRow, 21), "line 22: more than 20 rows"},
      {head + Rows(kEmptyRow, 19) + kEmptyRow.substr(1) + "\n", "line 21: a row needs exactly 40 cells"},
      {head + Rows(kEmptyRow, 19) + "z" + kEmptyRow.substr(1) + "\n", "unknown cell character 'z' in column 1"},
      {head + Rows(kEmptyRow, 19) + "?" + kEmptyRow.substr(1) + "\n", "'?' in column 1 has no \"cell 20 1 CODE\""},
      {head + Rows(kEmptyRow, 20) + "cell 3 4 19\n", "row 3 column 4 is not marked '?'"},
      {head + Rows(kEmptyRow, 20) + "cell 21 4 19\n", "line 22: expected \"cell ROW COLUMN CODE\""},
      {"author: " + std::string(22, 'n') + "\n" + Rows(kEmptyRow, 20), "line 1: the author's name has 22"},
      {head + "wins: many\n" + Rows(kEmptyRow, 20), "line 2: \"wins:\" needs a number"},
      {"author: \\x4\n" + Rows(kEmptyRow, 20), "two hex digits"},
      {head + "Name: Ann\n" + Rows(kEmptyRow, 20), "line 2: \"Name:\" is not a line of a layout; it has \"author:\""},
  };
  for (const Case& c : cases) {
    try {
      ParseLayout(c.text);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const LayoutError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

class WartoolCommandTest : public ::testing::Test {
 protected:
  // Clears both streams so that checks see only this run. Every argument after the command word
  // that does not start with "--" becomes a path in the scratch folder.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    for (size_t i = 1; i < args.size(); ++i) {
      if (!args[i].starts_with("--")) args[i] = (dir.path() / args[i]).string();
    }
    return RunWartool(args, out, err);
  }
  testing::ScratchDir dir;
  std::ostringstream out, err;
};

TEST_F(WartoolCommandTest, MakeShowAndMakeAgainGiveTheSameFile) {
  dir.Write("a.txt", FormatLayout(Sample()));
  ASSERT_EQ(Run({"make", "a.txt", "a.war"}), 0) << err.str();
  const std::string war = dir.Read("a.war");
  // make writes a file of exactly 14221 bytes, the length that show warns about when a file is
  // shorter.
  ASSERT_EQ(war.size(), 14221u);
  ASSERT_EQ(Run({"show", "a.war"}), 0);
  // show prints a layout that make accepts again, and the result matches byte for byte.
  dir.Write("b.txt", out.str());
  ASSERT_EQ(Run({"make", "b.txt", "b.war"}), 0);
  EXPECT_EQ(dir.Read("b.war"), war);
}

TEST_F(WartoolCommandTest, ResetClearsOnlyTheRecord) {
  ArmyFile army = Sample();
  // The 14300 bytes of 0x5A give every byte a known value that reset must leave alone.
  army.raw.assign(14300, 0x5A);
  const auto bytes = army.ToBytes();
  dir.Write("r.war", std::string(bytes.begin(), bytes.end()));
  ASSERT_EQ(Run({"reset", "r.war"}), 0) << err.str();
  const std::string after = dir.Read("r.war");
  ASSERT_EQ(after.size(), bytes.size());
  for (size_t i = 0; i < after.size(); ++i) {
    // Only two four-byte ranges change, and they become zero; the file keeps its length.
    const bool record = (i >= 14017 && i < 14021) || (i >= 14217 && i < 14221);
    ASSERT_EQ(static_cast<uint8_t>(after[i]), record ? 0 : bytes[i]) << "byte " << i;
  }
}

TEST_F(WartoolCommandTest, FailuresGiveAMessageAndANonZeroStatus) {
  // No arguments gives status 2 and the usage text.
  EXPECT_EQ(Run({}), 2);
  EXPECT_NE(err.str().find("usage: wartool make"), std::string::npos);
  EXPECT_EQ(Run({"make", "only-one.txt"}), 2);
  EXPECT_EQ(Run({"show", "missing.war"}), 2);
  EXPECT_NE(err.str().find("missing.war: not found"), std::string::npos);
  dir.Write("bad.txt", "author: X\n");
  EXPECT_EQ(Run({"make", "bad.txt", "bad.war"}), 2);
  EXPECT_NE(err.str().find("bad.txt: the layout has 0 rows"), std::string::npos) << err.str();
  // A failed make leaves no output file.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bad.war"));
  dir.Write("short.war", std::string(100, '\0'));
  // A short file still shows with status 0 but warns on the error stream.
  EXPECT_EQ(Run({"show", "short.war"}), 0);
  EXPECT_NE(err.str().find("fewer than 14221"), std::string::npos);
}

// An army without exactly one key piece cannot fight: make says so and
// writes nothing unless told to; every file written is named.
TEST_F(WartoolCommandTest, MakeHoldsTheArmyToOneKeyPiece) {
  // Key pieces go in the home row. A refusal prints one line to standard error, and a written file
  // prints one line to standard output with its path.
  struct Case {
    const char* shown;
    std::vector<int> key_columns;  // in the home row
    bool force;
    int status;
    const char* said;  // on standard error for a refusal, standard output for a file written
  };
  const Case cases[] = {
      {"one key piece", {5}, false, 0, "Wrote "},
      {"none", {}, false, 2, "k.txt: the army has no key piece (kind 9); an army that fights needs exactly one"},
      {"two", {5, 6}, false, 2, "the army has 2 key pieces (kind 9)"},
      {"none, insisted on", {}, true, 0, "Wrote "},
      {"two, insisted on", {5, 6}, true, 0, "Wrote "},
  };
  for (const Case& c : cases) {
    ArmyFile army;
    for (int column : c.key_columns) army.cell(1, column) = 9;
    dir.Write("k.txt", FormatLayout(army));
    // Removing k.war first means its existence afterwards reflects only this case.
    std::filesystem::remove(dir.path() / "k.war");
    std::vector<std::string> args = {"make", "k.txt", "k.war"};
    if (c.force) args.push_back("--force");
    EXPECT_EQ(Run(args), c.status) << c.shown << ": " << err.str();
    const std::string said = c.status == 0 ? out.str() : err.str();
    EXPECT_NE(said.find(c.said), std::string::npos) << c.shown << ": " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.shown << ": " << said;
    EXPECT_EQ(std::filesystem::exists(dir.path() / "k.war"), c.status == 0) << c.shown;
    if (c.status == 0) {
      EXPECT_NE(said.find((dir.path() / "k.war").string()), std::string::npos) << c.shown;
    }
  }
}

// The demo armies and the hard suite shipped with the game: each a valid
// layout with one key piece and a clean record.
TEST(DemoArmiesTest, EachHasOneKeyPieceAndNoRecord) {
  int count = 0;
  // Walks data/armies and its subfolders, looking only at .txt layouts.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TALVANOR_SOURCE_DIR "/data/armies")) {
    if (entry.path().extension() != ".txt") continue;
    ++count;
    std::ifstream in(entry.path());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const ArmyFile army = ParseLayout(text);
    int keys = 0, pieces = 0;
    for (float code : army.cells) {
      // Every cell must be a whole kind from 0 to 18, so shipped layouts use no '?' codes.
      ASSERT_TRUE(code >= 0 && code <= 18 && std::floor(code) == code) << entry.path();
      keys += code == 9;
      pieces += code != 0;
    }
    EXPECT_EQ(keys, 1) << entry.path();
    EXPECT_GT(pieces, 20) << entry.path();
    EXPECT_EQ(army.wins, 0) << entry.path();
    EXPECT_EQ(army.losses, 0) << entry.path();
    EXPECT_LE(entry.path().stem().string().size(), 8u) << entry.path();
  }
  // At least eight layouts must be found, so the checks cannot pass on an empty folder.
  EXPECT_GE(count, 8);
}

}  // namespace
}  // namespace talvanor::wartool
