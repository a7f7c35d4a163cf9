#include "platform/file_finder.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/files.h"
#include "platform/types.h"
#include "tests/support/test_support.h"

namespace talvanor {
namespace {

namespace fs = std::filesystem;

// A working folder and a game folder beside it:
//   work/Sub/Alpha.war, work/bravo.WAR, game/grf001.grf, game/suite/standard/x.war
class FileFinderTest : public ::testing::Test {
 protected:
  FileFinderTest() {
    fs::create_directories(work() / "Sub");
    fs::create_directories(game() / "suite" / "standard");
    dir.Write("work/Sub/Alpha.war", "a");
    dir.Write("work/bravo.WAR", "b");
    dir.Write("game/GRF001.GRF", "g");
    dir.Write("game/suite/standard/x.war", "x");
  }
  fs::path work() const { return dir.path() / "work"; }
  fs::path game() const { return dir.path() / "game"; }
  testing::ScratchDir dir;
};

TEST_F(FileFinderTest, PathsKeepTheirFoldersOnlyTheFileNameIgnoresCase) {
  struct Case {
    std::string named;
    std::string found;  // relative to the scratch folder; "" for none
    size_t places = 1;  // places looked at
  };
  const Case cases[] = {
      {"Sub/Alpha.war", "work/Sub/Alpha.war"},
      {"Sub/ALPHA.WAR", "work/Sub/Alpha.war"},         // the file's own name in any case
      {"sub/Alpha.war", "", 2},                        // a folder's case counts
      {"BRAVO.war", "work/bravo.WAR"},
      {"suite/standard", "game/suite/standard", 2},    // not in the working folder: the game's
      {"suite/standard/", "game/suite/standard", 2},
      {"suite/STANDARD", "game/suite/standard", 2},
      {"grf001.grf", "game/GRF001.GRF", 2},
      {"nothere.war", "", 2},
      {"Sub/Alpha.war/x", "", 2},                      // a file is no folder
  };
  const std::vector<fs::path> bases = {work(), game()};
  for (const Case& c : cases) {
    const FoundFile found = FindNamed(c.named, bases);
    if (c.found.empty()) {
      EXPECT_FALSE(found.path) << c.named << " found " << *found.path;
    } else {
      ASSERT_TRUE(found.path) << c.named << ": " << found.LookedAt();
      EXPECT_EQ(fs::relative(*found.path, dir.path()), fs::path(c.found)) << c.named;
    }
    EXPECT_EQ(found.looked_at.size(), c.places) << c.named;
  }
  // An absolute path is looked at only as it is.
  const FoundFile absolute = FindNamed(work() / "Sub" / "alpha.WAR", bases);
  ASSERT_TRUE(absolute.path);
  EXPECT_EQ(*absolute.path, work() / "Sub" / "Alpha.war");
  EXPECT_EQ(FindNamed(dir.path() / "gone.war", bases).LookedAt(), "looked at " + (dir.path() / "gone.war").string());
}

TEST_F(FileFinderTest, TheGamesPicturesComeFromTheWorkingFolderFirstThenTheGameFolder) {
  DosFiles files(work());
  EXPECT_EQ(FindGameFile(files, game(), "grf001.grf"), game() / "GRF001.GRF");
  dir.Write("work/grf001.grf", "own");
  files.ForgetListing();
  EXPECT_EQ(FindGameFile(files, game(), "GRF001.GRF"), work() / "grf001.grf");
  EXPECT_EQ(FindGameFile(files, fs::path(), "tscr01.grf"), work() / "tscr01.grf");  // no game folder: as DOS did
  try {
    FindGameFile(files, game(), "tscr01.grf");
    ADD_FAILURE() << "a missing picture was found";
  } catch (const DosError& error) {
    EXPECT_STREQ(error.what(), "File not found");
    EXPECT_EQ(error.file(), "tscr01.grf");
    EXPECT_EQ(error.detail(),
              "looked at " + (work() / "tscr01.grf").string() + " and " + (game() / "tscr01.grf").string());
  }
}

// Paths the player named on the command line lead out of the directory;
// the same names from anywhere else do not.
TEST_F(FileFinderTest, PlayerPathsOpenOtherFoldersOtherNamesStayInside) {
  DosFiles files(work());
  const std::string path = "Sub/ALPHA.war";
  EXPECT_FALSE(files.Exists(path));
  files.AcceptPlayerPath(path);
  ASSERT_TRUE(files.Exists(path));
  EXPECT_EQ(files.Resolve(path), work() / "Sub" / "Alpha.war");
  files.OpenForBytes(path, 1);
  EXPECT_EQ(files.FileLength(1), 1);
  files.Close(1);
  // The listing of the directory does not take the other folder's file in.
  EXPECT_EQ(files.ListDirectory("*.war"), std::vector<std::string>{"BRAVO.WAR"});
  const std::string absolute = (work() / "bravo.war").string();
  files.AcceptPlayerPath(absolute);
  EXPECT_EQ(files.Resolve(absolute), work() / "bravo.WAR");
  EXPECT_FALSE(files.Exists("Sub/gone.war"));
  EXPECT_THROW(files.OpenForReading("../work/bravo.war", 1), DosError);  // never named by the player
}

}  // namespace
}  // namespace talvanor
