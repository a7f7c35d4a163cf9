// What a command writes never lands on what it reads or on another of its
// outputs, whatever names or links lead there; and the numbers it is given
// are taken only when they mean what they say.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/wartool/command_fixture.h"
#include "tests/wartool/scoring_fixtures.h"
#include "wartool/army_layout.h"

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;

class OutputFilesTest : public testing::CommandFixture {
 protected:
  // Sets up two armies in c3, a record army rec.war with wins and losses, links reaching rec.war
  // and c3 by other names, a layout text, and p.json, a partial ranking from a one-shard rank that
  // the merge cases read.
  void SetUp() override {
    fs::create_directory(dir.path() / "c3");
    WriteArmy("c3/gunline.war", testing::DuelSouth());
    WriteArmy("c3/rush.war", testing::RushNorth());
    ArmyFile rec = testing::DuelSouth();
    rec.wins = 7;
    rec.losses = 3;
    WriteArmy("rec.war", rec);
    fs::create_symlink("rec.war", dir.path() / "rec-link.war");
    fs::create_symlink("c3", dir.path() / "c3-link");
    dir.Write("k.txt", FormatLayout(testing::DuelNorth()));
    ASSERT_EQ(Run({"rank", "@c3", "--sample", "4", "--shard", "1/1", "--part", "@p.json"}), 0) << err.str();
  }
  // Every file of the scratch folder, with its bytes.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      // Links are skipped so each file is listed once under its real name; the walk does not enter
      // the linked folder c3-link either, since a directory iterator does not follow links to
      // folders by default.
      if (entry.is_regular_file() && !entry.is_symlink()) {
        files[fs::relative(entry.path(), dir.path()).string()] = dir.Read(fs::relative(entry.path(), dir.path()).string());
      }
    }
    return files;
  }
};

TEST_F(OutputFilesTest, AnOutputOverAnInputOrAnotherOutputIsRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The cases reach a clash by the same name, through a link (rec-link.war, c3-link/rush.war), or
  // by a path spelled differently (./out.json, c3-link/../best.war).
  const Case cases[] = {
      {{"rank", "@c3", "--sample", "4", "--shard", "1/1", "--part", "@c3/gunline.war"}, "--part names the input"},
      {{"rank", "@c3", "--sample", "4", "--shard", "1/1", "--part", "@c3-link/rush.war"}, "--part names the input"},
      {{"rank", "@c3", "--sample", "4", "--csv", "@out.csv", "--json", "@out.csv"},
       "--json and --csv name the same file"},
      {{"rank", "@c3", "--sample", "4", "--png", "@c3/rush.war"}, "--png names the input"},
      {{"merge", "@p.json", "--csv", "@p.json"}, "--csv names the input"},
      {{"merge", "@p.json", "--json", "@out.json", "--png", "@./out.json"}, "--png and --json name the same file"},
      {{"evolve", "@rec.war", "@c3", "--generations", "1", "--out", "@rec.war"}, "--out names the input"},
      {{"evolve", "@rec.war", "@c3", "--generations", "1", "--out", "@rec-link.war"}, "--out names the input"},
      {{"evolve", "@rec.war", "@c3", "--generations", "1", "--out", "@c3/rush.war"}, "--out names the input"},
      {{"evolve", "@rec.war", "@c3", "--generations", "1", "--out", "@best.war", "--log", "@best.war"},
       "--log and --out name the same file"},
      {{"evolve", "@rec.war", "@c3", "--generations", "1", "--out", "@best.war", "--png", "@c3-link/../best.war"},
       "--png and --out name the same file"},
      {{"make", "@k.txt", "@k.txt"}, "the army file names the input"},
  };
  const auto before = Contents();
  for (const Case& c : cases) {
    std::string words;
    for (const std::string& a : c.args) words += a + " ";
    // The joined words label a failing case in the output.
    ExpectRefused(c.args, c.message, words, {"out.csv", "out.json", "best.war"});
    // Nothing in the folder may change, not even p.json, so each refusal has to come before any
    // file is written.
    EXPECT_EQ(Contents(), before) << words;
  }
}

TEST_F(OutputFilesTest, NumbersThatDoNotMeanWhatTheySayAreRefused) {
  const std::string part = dir.Read("p.json");
  // Edits the first place the text is found in p.json; the check reports a case whose text is not
  // there.
  const auto with = [&part](const std::string& from, const std::string& to) {
    std::string changed = part;
    const size_t at = changed.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return changed.replace(at, from.size(), to);
  };
  dir.Write("half.json", with("\"south\": 0", "\"south\": 0.5"));
  // -4294967296 is minus 2 to the 32nd: a whole number, but negative.
  dir.Write("negative.json", with("\"south\": 0", "\"south\": -4294967296"));
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // 1099511627776 is 2 to the 40th; it is refused as a seed, as are -1 and 1.5.
  const Case cases[] = {
      {{"merge", "@half.json"}, "half.json: not a partial ranking of wartool rank --shard (a count is not a whole number: 0.5)"},
      {{"merge", "@negative.json"}, "negative.json: not a partial ranking"},
      {{"evolve", "@rec.war", "@c3", "--out", "@best.war", "--seed", "1099511627776"}, "--seed"},
      {{"evolve", "@rec.war", "@c3", "--out", "@best.war", "--seed", "-1"}, "--seed"},
      {{"evolve", "@rec.war", "@c3", "--out", "@best.war", "--seed", "1.5"}, "--seed"},
  };
  for (const Case& c : cases) {
    std::string words;
    for (const std::string& a : c.args) words += a + " ";
    ExpectRefused(c.args, c.message, words, {"best.war"});
  }
  // The largest seed is taken: the command goes on to its next check.
  ExpectRefused({"evolve", "@rec.war", "@c3", "--out", "@nowhere/best.war", "--seed", "4294967295"},
                "--out names a file in a folder that does not exist", "largest seed", {});
}

}  // namespace
}  // namespace talvanor::wartool
