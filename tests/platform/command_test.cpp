#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/machine.h"
#include "platform/programs.h"
#include "tests/platform/screen_text.h"
#include "tests/support/test_support.h"

namespace talvanor {
namespace {

using testing::RowShows;

class CommandTest : public ::testing::Test {
 protected:
  void UseKeys(const std::string& keys) {
    MachineOptions options;
    options.key_script = keys;
    machine_ = Machine::ForTest(dir_.path(), options);
    RegisterChild();
  }
  void RegisterChild() {
    machine_->programs.Register("child", [this](Machine& m) {
      log_.push_back("child " + m.CommandTail());
      if (m.CommandTail() == "REPLACE") m.RunProgram("grandchild");
      if (m.CommandTail() == "FAIL") throw DosError("Input past end of file");
    });
    machine_->programs.Register("grandchild", [this](Machine& m) {
      log_.push_back("grandchild " + m.CommandTail());
    });
  }
  void WriteScript(const std::string& name, const std::string& body) {
    dir_.Write(name, "#!/bin/sh\n" + body);
    chmod((dir_.path() / name).c_str(), 0755);
  }
  // Runs `line` from a parent program with its own tail.
  void Run(const std::string& line) {
    machine_->set_command_tail("PARENT");
    machine_->RunCommand(line);
    EXPECT_EQ(machine_->CommandTail(), "PARENT") << "after " << line;
  }

  testing::ScratchDir dir_;
  std::unique_ptr<Machine> machine_ = Machine::ForTest(dir_.path());
  std::vector<std::string> log_;
  void SetUp() override { RegisterChild(); }
};

TEST_F(CommandTest, BareListingGoesToTheFileInCapitalsWithCrLf) {
  dir_.Write("bravo.war", "b");
  dir_.Write("Alpha.WAR", "a");
  dir_.Write("notes.txt", "n");
  Run("dir /b *.war > warlist.dat");
  EXPECT_EQ(dir_.Read("warlist.dat"), "ALPHA.WAR\r\nBRAVO.WAR\r\n");

  std::filesystem::remove(dir_.path() / "alpha.war");
  std::filesystem::remove(dir_.path() / "Alpha.WAR");
  std::filesystem::remove(dir_.path() / "bravo.war");
  Run("DIR /B *.WAR>WARLIST.DAT");  // rewritten whole, same file whatever the case
  EXPECT_EQ(dir_.Read("warlist.dat"), "");
}

TEST_F(CommandTest, TypeThroughMoreShowsAPageAndWaitsForAKey) {
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  dir_.Write("tstats.dat", text);

  EXPECT_THROW(Run("type tstats.dat | more"), KeyScriptEnded);  // nobody presses a key
  EXPECT_TRUE(RowShows(machine_->screen, 29, "line 29"));
  EXPECT_TRUE(RowShows(machine_->screen, 30, "-- More --"));

  UseKeys("<space>");
  Run("type tstats.dat | more");
  EXPECT_TRUE(RowShows(machine_->screen, 1, "line 30"));
  EXPECT_TRUE(RowShows(machine_->screen, 11, "line 40"));
  EXPECT_TRUE(RowShows(machine_->screen, 12, ""));
  EXPECT_EQ(machine_->screen.cursor_row(), 12);  // the caller prints on below the text
  EXPECT_FALSE(machine_->ReadKey());  // the page key was taken
}

TEST_F(CommandTest, TypeWithoutMoreDoesNotWaitAndAMissingFileIsReported) {
  dir_.Write("short.txt", "one\r\n\ttabbed\r\n");
  machine_->screen.PlaceCursor(3, 1);
  Run("type short.txt");
  EXPECT_TRUE(RowShows(machine_->screen, 3, "one"));
  EXPECT_TRUE(RowShows(machine_->screen, 4, "        tabbed"));
  Run("type missing.txt");
  EXPECT_TRUE(RowShows(machine_->screen, 5, "File not found"));
}

TEST_F(CommandTest, ABatchFileRunsItsLinesAndSkipsRemarks) {
  dir_.Write("trun.bat",
             "@echo off\r\nrem a remark\r\n\r\nREM child NOT\r\necho phase one\r\n"
             "child.exe alpha.war bravo.war 0 2 1\r\nCHILD again\r\n");
  machine_->screen.PlaceCursor(2, 1);
  Run("TRUN.BAT");
  EXPECT_EQ(log_, (std::vector<std::string>{"child ALPHA.WAR BRAVO.WAR 0 2 1", "child AGAIN"}));
  EXPECT_TRUE(RowShows(machine_->screen, 2, "phase one"));
  log_.clear();
  Run("trun");  // found without its extension too
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(CommandTest, AChildThatReplacesItselfGoesOnAsTheReplacement) {
  Run("child replace");
  EXPECT_EQ(log_, (std::vector<std::string>{"child REPLACE", "grandchild REPLACE"}));
  EXPECT_EQ(machine_->program_name(), "");  // the parent's name is back
}

// A child's error ends the child and shows, even in text colour 0 (the
// tournament runner hides its commands' output so); it stops the batch file
// it was run from, and its status comes back to the caller.
TEST_F(CommandTest, AnErrorEndsTheChildAndItsBatchFile) {
  machine_->screen.PlaceCursor(7, 1);
  machine_->screen.SetTextColour(0);
  EXPECT_EQ(machine_->RunCommand("child fail"), 1);
  EXPECT_TRUE(RowShows(machine_->screen, 7, "Input past end of file", 12));  // light red
  EXPECT_EQ(machine_->screen.text_colour(), 0);
  dir_.Write("two.bat", "child one\r\nchild fail\r\nchild after\r\n");
  EXPECT_EQ(machine_->RunCommand("two.bat"), 1);
  EXPECT_EQ(log_.back(), "child FAIL");
  dir_.Write("two.bat", "child one\r\nchild two\r\n");
  EXPECT_EQ(machine_->RunCommand("two.bat"), 0);
  EXPECT_EQ(log_.back(), "child TWO");
}

TEST_F(CommandTest, WhatCannotBeCarriedOutIsABadCommand) {
  int row = 1;
  for (const char* line : {"quorn.exe configure", "nosuch.bat", "type x | sort", "dir > ../x"}) {
    machine_->screen.PlaceCursor(row, 1);
    Run(line);
    EXPECT_TRUE(RowShows(machine_->screen, row, "Bad command or file name")) << line;
    ++row;
  }
}

// Output that cannot go to its file is reported, as a bad command is, and
// the batch file goes on with its next line.
TEST_F(CommandTest, ARedirectionThatCannotBeMadeIsReported) {
  std::filesystem::create_directory(dir_.path() / "somedir");
  struct Case {
    const char* line;
    const char* message;
  };
  const Case kCases[] = {
      {"dir > ..\\..\\x.txt", "File creation error: ..\\..\\x.txt"},
      {"echo hello > somedir", "File creation error: somedir"},
      {"type x.txt > a\\b.txt", "File creation error: a\\b.txt"},
  };
  int row = 1;
  for (const Case& c : kCases) {
    machine_->screen.PlaceCursor(row, 1);
    Run(c.line);
    EXPECT_TRUE(RowShows(machine_->screen, row + (std::string(c.line).starts_with("type") ? 1 : 0), c.message))
        << c.line;
    row += 3;
    dir_.Write("two.bat", std::string(c.line) + "\r\nchild after\r\n");
    log_.clear();
    Run("two.bat");
    EXPECT_EQ(log_, std::vector<std::string>{"child AFTER"}) << c.line;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "somedir"));
}

// Programs and batch files that start one another (trun.bat starting the
// runner, which runs trun.bat again) stop at a fixed depth with a message,
// and the depth is free again afterwards.
TEST_F(CommandTest, ProgramsAndBatchFilesNestOnlySoDeep) {
  int runs = 0;
  machine_->programs.Register("runner", [&](Machine& m) {
    ++runs;
    m.RunCommand("trun.bat");
  });
  dir_.Write("trun.bat", "runner\r\n");
  machine_->screen.PlaceCursor(1, 1);
  Run("trun.bat");
  EXPECT_EQ(runs, 16);  // each runner sits inside a trun.bat: 32 levels
  bool said = false;
  for (int row = 1; row <= machine_->screen.text_rows(); ++row)
    said = said || RowShows(machine_->screen, row, "Insufficient memory: programs and batch files nested too deeply");
  EXPECT_TRUE(said);
  EXPECT_EQ(machine_->programs.nesting(), 0);
  runs = 0;
  Run("trun.bat");
  EXPECT_EQ(runs, 16);
}

TEST_F(CommandTest, AProgramThatIsNotOursRunsWithItsArgumentsAndNoShell) {
  WriteScript("tool", "printf '%s|' \"$@\" >> args.txt\n");
  Run("TOOL.EXE a;b  $(c) 'd'");
  Run("tool x&&y");
  EXPECT_EQ(dir_.Read("args.txt"), "a;b|$(c)|'d'|x&&y|");
}

TEST_F(CommandTest, ShellWordsInANameRunNothing) {
  dir_.Write("x", "keep");
  for (const char* line : {"a;rm -rf x", "a&&rm x", "$(rm x)", "`rm x`", "a|rm x", "../../bin/rm x"})
    Run(line);
  EXPECT_EQ(dir_.Read("x"), "keep");
  EXPECT_TRUE(log_.empty());
}

// A machine built without external programs (as the fuzz targets are) never
// starts an executable file, even one named exactly.
TEST_F(CommandTest, NoExecutableStartsWhenExternalProgramsAreOff) {
  WriteScript("mark.sh", "echo ran > ran.txt\n");
  MachineOptions options;
  options.external_programs = false;
  Machine::ForTest(dir_.path(), options)->RunCommand("mark.sh");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "ran.txt"));

  Run("mark.sh");
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "ran.txt"));
}

}  // namespace
}  // namespace talvanor
