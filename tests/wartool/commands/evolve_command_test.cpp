// wartool evolve as a player runs it: the best army on disk, its score as
// bench gives it, the same result for the same seed, and bad input refused
// with nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "tests/support/test_support.h"
#include "tests/wartool/command_fixture.h"
#include "tests/battle/scoring/scoring_fixtures.h"
#include "wartool/armies/army_layout.h"
#include "wartool/evolver/army_mutation.h"
#include "wartool/wartool.h"

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;

class EvolveCommandTest : public testing::CommandFixture {
 protected:
  EvolveCommandTest() {
    WriteArmy("start.war", testing::DuelSouth());
    fs::create_directory(dir.path() / "suite");
    WriteArmy("suite/duel_n.war", testing::DuelNorth());
  }
  // The figure after `label` in the output, e.g. "Best score".
  static double Figure(const std::string& text, const std::string& label) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(label + " +([0-9.]+)"))) {
      ADD_FAILURE() << "no " << label << " in " << text;
      return -1;
    }
    return std::stod(match[1]);
  }
};

// A short run (one suite member, so that its few exact scores take seconds):
// the best army written whole, shown in the summary, scored as bench scores
// the written file, and each logged improvement higher than the last. The
// same seed giving the same search is the evolver's own test; the scoring
// gives the same figures for any number of threads.
TEST_F(EvolveCommandTest, BestArmyWrittenShownAndScoredAsBenchScoresIt) {
  ASSERT_EQ(Run({"evolve", "@start.war", "@suite", "--out", "@best.war", "--generations", "3", "--seed", "7", "-j", "2",
                 "--log", "@climb.log", "--png", "@climb.png"}),
            0)
      << err.str();
  const std::string summary = out.str();
  EXPECT_EQ(err.str(), "");  // no progress line when standard error is no terminal

  const ArmyFile best = ArmyFile::FromBytes([&] {
    const std::string bytes = dir.Read("best.war");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }());
  EXPECT_EQ(EvolvableProblem(best), "");
  EXPECT_EQ(best.author, testing::DuelSouth().author);
  EXPECT_EQ(best.wins, 0);
  EXPECT_EQ(best.losses, 0);
  EXPECT_NE(summary.find(FormatLayout(best)), std::string::npos) << "the summary shows the layout of the best army";
  EXPECT_NE(summary.find("3 rounds, "), std::string::npos) << summary;

  const double start_score = Figure(summary, "Start score");
  const double best_score = Figure(summary, "Best score");
  EXPECT_GE(best_score, start_score);
  ASSERT_EQ(Run({"bench", "@best.war", "@suite"}), 0) << err.str();
  EXPECT_NEAR(Figure(out.str(), "Score"), best_score, 0.0505) << "bench prints one decimal";

  // The log: a heading, then the verdicts, the start's score and rising
  // confirmed scores, the last of them the best score.
  std::istringstream log(dir.Read("climb.log"));
  std::string line;
  ASSERT_TRUE(std::getline(log, line));
  EXPECT_EQ(line, "# seconds, round: what was tried, kept or dropped, and why");
  double last = -1;
  for (; std::getline(log, line);) {
    EXPECT_TRUE(std::regex_search(
        line, std::regex("^[0-9.]+ s, round [0-3]: (dropped|kept|confirmed|not confirmed|the start army)")))
        << line;
    if (line.find("the start army: exact score") != std::string::npos) {
      EXPECT_NEAR(Figure(line, "exact score"), start_score, 0.0005) << line;
      last = start_score;
    }
    if (line.find(": confirmed") == std::string::npos) continue;
    const double score = Figure(line, "exact score");
    EXPECT_GT(score, last) << line;
    last = score;
  }
  EXPECT_NEAR(last, best_score, 0.0005);
  EXPECT_TRUE(dir.Read("climb.png").starts_with("\x89PNG")) << "the chart of the climb";
}

// Bad input: one line naming the file and the problem, status 2, and neither
// the best army nor the log written.
TEST_F(EvolveCommandTest, BadInputIsRefusedAndNothingIsWritten) {
  WriteArmy("keyless.war", testing::FixtureArmy("No key", {{20, 3, 11}}));
  WriteArmy("two_keys.war", testing::FixtureArmy("Two keys", {{20, 3, 9}, {20, 5, 9}}));
  fs::create_directory(dir.path() / "empty");
  fs::create_directory(dir.path() / "alone");
  WriteArmy("alone/start.war", testing::DuelSouth());
  dir.Write("short.war", "not an army");
  ASSERT_EQ(Run({"hill", "new", "@empty_hill", "--size", "3", "--sample", "8"}), 0) << err.str();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"@keyless.war", "@suite"}, "keyless.war: the army has no key piece (kind 9); the evolver needs exactly one"},
      {{"@two_keys.war", "@suite"}, "two_keys.war: the army has 2 key pieces (kind 9); the evolver needs exactly one"},
      {{"@missing.war", "@suite"}, "missing.war: not found (looked at "},
      {{"@short.war", "@suite"}, "short.war: a text file, not an army file"},
      {{"@start.war", "@nowhere"}, "nowhere: no such suite (looked at "},
      {{"@start.war", "@empty"}, "empty: no army files"},
      {{"@start.war", "@alone"}, "alone: the suite holds no opponents for start.war"},
      {{"@start.war", "@suite", "--out", "@nowhere/best.war"}, "--out names a file in a folder that does not exist"},
      {{"@start.war", "@suite", "--out", "@suite"}, "--out names a folder"},
      {{"@start.war", "@suite", "--log", "@nowhere/climb.log"}, "--log names a file in a folder that does not exist"},
      {{"@start.war", "@suite", "--png", "@nowhere/climb.png"}, "--png names a file in a folder that does not exist"},
      {{"@start.war", "@suite", "--minutes", "2", "--generations", "3"}, "excludes"},
      {{"@start.war", "@suite", "--minutes", "0"}, "--minutes"},
      {{"@start.war"}, "give either a SUITE folder or --hill DIR"},
      {{"@start.war", "@suite", "--hill", "@hill"}, "excludes"},
      {{"@start.war", "--hill", "@suite"}, "suite: no hill here"},
      {{"@start.war", "--hill", "@empty_hill"}, "empty_hill: the hill has no members yet"},
      {{"@start.war", "@suite", "--kinds", "129"}, "--kinds 129: give the layout letters of the kinds to place"},
      {{"@start.war", "@suite", "--kinds", "xyz"}, "--kinds xyz: give the layout letters"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"evolve"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (std::find(args.begin(), args.end(), "--out") == args.end()) {
      args.insert(args.end(), {"--out", "@best.war"});
    }
    for (const std::string output : {"log", "png"}) {
      if (std::find(args.begin(), args.end(), "--" + output) == args.end()) {
        args.insert(args.end(), {"--" + output, "@climb." + output});
      }
    }
    std::string words;
    for (const std::string& a : c.args) words += a + " ";
    ExpectRefused(args, c.message, words, {"best.war", "climb.log", "climb.png"});
  }
}

// Against a hill: its members are the opponents, named in the summary.
TEST_F(EvolveCommandTest, EvolvesAgainstTheMembersOfAHill) {
  ASSERT_EQ(Run({"hill", "new", "@ladder", "--size", "3", "--sample", "8"}), 0) << err.str();
  ASSERT_EQ(Run({"hill", "challenge", "@ladder", "@suite/duel_n.war"}), 0) << err.str();
  ASSERT_EQ(Run({"evolve", "@start.war", "--hill", "@ladder", "--out", "@best.war", "--generations", "2"}), 0)
      << err.str();
  EXPECT_NE(out.str().find("against the hill ladder (1 army)"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace talvanor::wartool
