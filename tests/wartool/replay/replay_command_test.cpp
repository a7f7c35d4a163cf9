/*
 * Runs the replay, watch and odds commands end to end through a fixture that captures their output
 * and error streams. Arguments written as "@name" are files the tests afterwards find under the
 * fixture's scratch folder. The tests check several things: the files written, the summary line,
 * that a replay file alone rebuilds the same GIF, and that bad requests fail with a message and
 * leave no output behind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/wartool/command_fixture.h"
#include "tests/wartool/replay/replay_fixtures.h"
#include "wartool/replay/replay_file.h"

namespace talvanor::wartool::testing {
namespace {

namespace fs = std::filesystem;

// Every test starts with two demo armies on disk as south.war and north.war.
class ReplayCommand : public CommandFixture {
 protected:
  ReplayCommand() {
    WriteArmy("south.war", DemoArmy("balanced.war"));
    WriteArmy("north.war", DemoArmy("fortress.war"));
  }
  // Appends the game folder so that commands drawing pages or GIFs can load the game's pictures.
  std::vector<std::string> Words(std::vector<std::string> words) {
    words.insert(words.end(), {"--game-folder", TALVANOR_GAME_DIR});
    return words;
  }
};

TEST_F(ReplayCommand, WritesTheReplayPageAndGifOfASeed) {
  ASSERT_EQ(Run(Words({"replay", "@south.war", "@north.war", "--seed", "31337", "--out", "@b.replay", "--html", "@b.html",
                       "--gif", "@b.gif"})),
            0)
      << err.str();
  // The summary names each army file with its side and then the seed.
  EXPECT_NE(out.str().find("south.war (south) against north.war (north), seed 31337"), std::string::npos) << out.str();
  for (const char* name : {"b.replay", "b.html", "b.gif"}) EXPECT_GT(fs::file_size(dir.path() / name), 0u) << name;
  const Replay replay = ReadReplay(dir.path() / "b.replay");
  EXPECT_EQ(replay.south.name, "south.war");
  // The replay file alone makes the same picture.
  ASSERT_EQ(Run(Words({"replay", "@b.replay", "--gif", "@again.gif"})), 0) << err.str();
  // The two GIFs are byte for byte equal, so the replay file holds everything the picture depends
  // on.
  EXPECT_EQ(dir.Read("again.gif"), dir.Read("b.gif"));
}

TEST_F(ReplayCommand, RefusesBadRequestsAndWritesNothing) {
  std::string old = FormatReplay(
      MakeReplay({"a.war", DemoArmy("balanced.war")}, {"b.war", DemoArmy("fortress.war")}, "1"));
  // "rules 1" is seven characters long, so the replace turns it into "rules 0". That makes a
  // replay from an older rules version, which both replay and watch must refuse.
  dir.Write("old.replay", old.replace(old.find("rules 1"), 7, "rules 0"));
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  const Case cases[] = {
      {{"replay", "@south.war", "@north.war", "--seed", "1"}, "nothing to write"},
      {{"replay", "@south.war", "@north.war", "--html", "@b.html"}, "--seed is needed"},
      {{"replay", "@old.replay", "--seed", "1", "--html", "@b.html"}, "has its own seed"},
      {{"replay", "@old.replay", "--html", "@b.html"}, "recorded with the rules of version 0"},
      {{"replay", "@south.war", "@north.war", "--seed", "soon", "--html", "@b.html"}, "no number"},
      {{"replay", "@south.war", "@none.war", "--seed", "1", "--html", "@b.html"}, "none.war"},
      {{"replay", "@south.war", "@north.war", "--seed", "1", "--html", "@no/b.html"}, "folder that does not exist"},
      {{"watch", "@old.replay"}, "recorded with the rules of version 0"},
      {{"watch", "@none.replay"}, "cannot read"},
  };
  // The last list names files that a refused run must not have written.
  for (const Case& c : cases) ExpectRefused(Words(c.words), c.message, c.words[1], {"b.html", "b.replay"});
}

// An empty folder given as the game folder has no picture files, so asking for a page must fail
// before b.html exists.
TEST_F(ReplayCommand, PagesNeedTheGamesPictures) {
  talvanor::testing::ScratchDir empty;
  ExpectRefused({"replay", "@south.war", "@north.war", "--seed", "1", "--html", "@b.html", "--game-folder",
                 empty.path().string()},
                "grf", "no pictures", {"b.html"});
}

// One replay file and page per ending that happened, each of the seed that
// odds prints for it.
TEST_F(ReplayCommand, OddsWritesAReplayOfEachEnding) {
  // The replays folder has to exist beforehand; the last check shows that odds refuses a missing
  // one.
  fs::create_directory(dir.path() / "pages");
  ASSERT_EQ(Run(Words({"odds", "@south.war", "@north.war", "--sample", "32", "-j", "2", "--replays", "@pages"})), 0)
      << err.str();
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(dir.path() / "pages")) {
    if (entry.path().extension() != ".replay") continue;
    const Replay replay = ReadReplay(entry.path());
    const std::string ending(EndingName(replay.ending));
    // Names are built from the two army stems and the ending, so each ending gets exactly one
    // file.
    EXPECT_EQ(entry.path().filename(), "south-north-" + ending + ".replay");
    EXPECT_TRUE(fs::exists(fs::path(entry.path()).replace_extension(".html")));
    // The seed is the one the table offers for that ending.
    const std::string table = out.str();
    // Finds the table line that starts with the ending's name followed by a space.
    const size_t line = table.find("\n" + ending + " ");
    ASSERT_NE(line, std::string::npos) << ending;
    // The seed is the last text on that line. With seed "31337", the five characters just before
    // the line's newline must read "31337".
    EXPECT_EQ(table.substr(table.find('\n', line + 1) - replay.seed.size(), replay.seed.size()), replay.seed);
    ++pages;
  }
  EXPECT_GT(pages, 0);
  EXPECT_NE(out.str().find("Replay page: "), std::string::npos);
  ExpectRefused(Words({"odds", "@south.war", "@north.war", "--sample", "32", "--replays", "@nowhere"}), "--replays",
                "no folder", {"nowhere"});
}

}  // namespace
}  // namespace talvanor::wartool::testing
