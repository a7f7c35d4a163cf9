/*
 * Tests how the coach finds and loads a suite of opponent armies. FindSuiteFolder resolves a name
 * against the working folder, its suite subfolder and the game's suite subfolder. LoadCoachSuite
 * reads the .war files of that folder into names and armies, in matching order. Both refuse with
 * SuiteRefused, whose what() carries paths and whose screen() is an upper-case line.
 */
#include "designer/coach_suite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace talvanor {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// Serialises a blank army marked only by its first cell, so loaded armies can be told apart by
// that value.
std::string ArmyBytes(float first_cell) {
  ArmyFile army;
  army.cell(1, 1) = first_cell;
  const auto bytes = army.ToBytes();
  return std::string(bytes.begin(), bytes.end());
}

TEST(CoachSuiteTest, FindsAFolderOrOneOfTheGamesSuites) {
  ScratchDir working, game;
  fs::create_directories(working.path() / "Mine");
  fs::create_directories(game.path() / "suite" / "hard");
  fs::create_directories(game.path() / "suite" / "standard");
  // standard exists under both suite folders, to show which one the search takes.
  fs::create_directories(working.path() / "suite" / "standard");
  working.Write("plain", "not a folder");
  struct Case {
    std::string named;
    fs::path expected;
  };
  const Case kCases[] = {
      {"Mine", working.path() / "Mine"},
      {"MINE", working.path() / "Mine"},  // the folder's own name in any case
      {"hard", game.path() / "suite" / "hard"},
      {"standard", working.path() / "suite" / "standard"},  // the working folder's first
      {(game.path() / "suite" / "hard").string(), game.path() / "suite" / "hard"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.named);
    EXPECT_EQ(FindSuiteFolder(c.named, working.path(), game.path()), c.expected);
  }
  // A missing name and a plain file are both refused, and the message lists the paths looked at,
  // including the game's suite path.
  for (const char* named : {"nowhere", "plain"}) {
    SCOPED_TRACE(named);
    try {
      FindSuiteFolder(named, working.path(), game.path());
      ADD_FAILURE() << "found";
    } catch (const SuiteRefused& refused) {
      const std::string message = refused.what();
      EXPECT_EQ(message.rfind(std::string(named) + ": no such suite folder (looked at ", 0), 0u) << message;
      EXPECT_NE(message.find((game.path() / "suite" / named).string()), std::string::npos) << message;
    }
  }
}

TEST(CoachSuiteTest, LoadsEveryArmyFileByName) {
  ScratchDir suite;
  suite.Write("b.war", ArmyBytes(2));
  suite.Write("A.WAR", ArmyBytes(1));
  suite.Write("notes.txt", "not an army");
  // A folder with an army file's name, like the text file, must be skipped.
  fs::create_directories(suite.path() / "c.war");  // a folder, not a file
  const CoachSuite loaded = LoadCoachSuite(suite.path());
  // Names keep their case as on disk and come in name order, with armies in the same order.
  EXPECT_EQ(loaded.names, (std::vector<std::string>{"A.WAR", "b.war"}));
  ASSERT_EQ(loaded.armies.size(), 2u);
  EXPECT_EQ(loaded.armies[0].cell(1, 1), 1);
  EXPECT_EQ(loaded.armies[1].cell(1, 1), 2);
}

TEST(CoachSuiteTest, RefusesAFolderWithoutArmiesOrWithABrokenOne) {
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;
    std::string message;  // after the folder or file's path
    std::string screen;
  };
  // Each case gives what follows the path in what() and the start of the screen line, which names
  // a short file in upper case.
  const Case kCases[] = {
      {"no army files", "notes.txt", "text", ": no army files (*.war) in this folder",
       "NO ARMY FILES IN THE SUITE FOLDER "},
      {"a short file", "short.war", "12345", ": not an army file (5 bytes, an army file has",
       "SHORT.WAR OF THE SUITE IS NOT AN ARMY FILE"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ScratchDir suite;
    suite.Write(c.file, c.bytes);
    try {
      LoadCoachSuite(suite.path());
      ADD_FAILURE() << "loaded";
    } catch (const SuiteRefused& refused) {
      EXPECT_NE(std::string(refused.what()).find(c.message), std::string::npos) << refused.what();
      EXPECT_EQ(refused.screen().rfind(c.screen, 0), 0u) << refused.screen();
    }
  }
}

}  // namespace
}  // namespace talvanor
