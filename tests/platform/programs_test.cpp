/*
 * Tests how programs are found and chained. ProgramRegistry looks up registered functions by a
 * loose name, and MakeCommandTail normalises the command tail. RunProgramChain starts a program,
 * follows each RunProgram replacement with the same tail and returns the final status. When no
 * registered name fits, it runs an outside executable. RunGame wraps the chain and turns the way a
 * program ends into an exit status, showing errors on the screen and on standard error and saving
 * any requested screenshot.
 */
#include "platform/programs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/image_file.h"
#include "platform/machine.h"
#include "tests/platform/screen_text.h"
#include "tests/support/test_support.h"

namespace talvanor {
namespace {

TEST(ProgramRegistry, NamesMatchWithoutRegardToCaseOrExtension) {
  ProgramRegistry registry;
  registry.Register("vostrel", [](Machine&) {});
  // Case, extension and leading directories are ignored, but the rest of the name must match in
  // full.
  for (const char* name : {"vostrel", "VOSTREL.EXE", "Vostrel.com", "vostrel.bat", "/game/vostrel"})
    EXPECT_NE(registry.Find(name), nullptr) << name;
  for (const char* name : {"vostre", "vostrel2", "drelmoot", ""})
    EXPECT_EQ(registry.Find(name), nullptr) << name;
}

TEST(MakeCommandTail, SkipsLeadingBlanksStopsAtCrOrNulAndUpperCases) {
  struct Case {
    std::string raw;
    std::string tail;
  };
  // Words containing a slash keep their case. Blanks and tabs both separate words, so the q after
  // the tab becomes Q.
  const Case cases[] = {
      {"  alpha.war bravo.war 0 2 1", "ALPHA.WAR BRAVO.WAR 0 2 1"},
      {"abc\rdef", "ABC"},
      {std::string("ab\0cd", 5), "AB"},
      {"x  ", "X  "},
      {"", ""},
      {"Caf\xc3\xa9", "CAF\xc3\xa9"},  // only a-z change
      // Paths keep their case; the other words do not.
      {"Sub/Alpha.war ../x/b.war 0 2 1", "Sub/Alpha.war ../x/b.war 0 2 1"},
      {"/home/Ann/a.war bravo.war\tq", "/home/Ann/a.war BRAVO.WAR\tQ"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeCommandTail(c.raw), c.tail) << c.raw;
}

class ProgramChain : public ::testing::Test {
 protected:
  // An executable shell script in the scratch directory.
  void WriteScript(const std::string& name, const std::string& body) {
    dir_.Write(name, "#!/bin/sh\n" + body);
    // Makes the script executable so that the chain can run it as an outside program.
    chmod((dir_.path() / name).c_str(), 0755);
  }

  testing::ScratchDir dir_;
  std::unique_ptr<Machine> machine_ = Machine::ForTest(dir_.path());
  std::vector<std::string> log_;
};

TEST_F(ProgramChain, ARunProgramStartsTheNamedProgramAfreshWithTheSameTail) {
  int starts = 0;
  machine_->programs.Register("first", [&](Machine& m) {
    log_.push_back("first " + m.CommandTail());
    m.RunProgram("SECOND.EXE");
  });
  machine_->programs.Register("second", [&](Machine& m) {
    log_.push_back("second " + m.CommandTail() + " " + m.program_name());
    // Replaces itself once; the second start finds starts at 1 and returns normally.
    if (++starts < 2) m.RunProgram("second");
  });
  // A chain whose last program returns without calling EndProgram gives status 0.
  EXPECT_EQ(RunProgramChain(*machine_, "first", "A.WAR B.WAR"), 0);
  // program_name() shows the registered name, second, even when the program was started as
  // SECOND.EXE.
  EXPECT_EQ(log_, (std::vector<std::string>{"first A.WAR B.WAR", "second A.WAR B.WAR second",
                                            "second A.WAR B.WAR second"}));
}

// Every program start, in the same process or not, sees the directory as it
// is now, and lists it once.
TEST_F(ProgramChain, EachStartListsTheDirectoryOnce) {
  std::vector<bool> seen;
  machine_->programs.Register("looks", [&](Machine& m) {
    seen.push_back(m.files.Exists("NEW.DAT"));
    // There are two lookups per start, yet listings rises by one for each start.
    m.files.Exists("OTHER.DAT");
  });
  const uint64_t before = machine_->files.listings();
  RunProgramChain(*machine_, "looks", "");
  // Written in lower case from outside the machine; the next start must see it as NEW.DAT.
  std::ofstream(dir_.path() / "new.dat") << "made by another program";
  RunProgramChain(*machine_, "looks", "");
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_EQ(machine_->files.listings(), before + 2);
}

TEST_F(ProgramChain, EndProgramGivesItsStatus) {
  machine_->programs.Register("ender", [](Machine& m) { m.EndProgram(7); });
  EXPECT_EQ(RunProgramChain(*machine_, "ender", ""), 7);
}

TEST_F(ProgramChain, ReplacingByAMissingProgramIsFileNotFound) {
  machine_->programs.Register("first", [](Machine& m) { m.RunProgram("design.exe"); });
  try {
    // RunProgramChain passes the DosError on rather than turning it into a status.
    RunProgramChain(*machine_, "first", "");
    ADD_FAILURE() << "no error";
  } catch (const DosError& error) {
    EXPECT_STREQ(error.what(), "File not found");
  }
}

TEST_F(ProgramChain, AnExecutableThatIsNotOursRunsWithTheTailAndEndsTheChain) {
  // The script writes its arguments, each followed by |, into args.txt in its working directory,
  // which must be the scratch directory for the read below.
  WriteScript("design", "printf '%s|' \"$@\" > args.txt\nexit 5\n");
  machine_->programs.Register("first", [](Machine& m) { m.RunProgram("DESIGN.EXE"); });
  // The tail is split into separate arguments, and the script's exit status 5 ends the chain.
  EXPECT_EQ(RunProgramChain(*machine_, "first", "ONE TWO"), 5);
  EXPECT_EQ(dir_.Read("args.txt"), "ONE|TWO|");
}

class RunGameTest : public ProgramChain {};

TEST_F(RunGameTest, EndingsBecomeExitStatuses) {
  machine_->programs.Register("fails", [](Machine& m) {
    m.screen.PlaceCursor(5, 1);
    throw DosError("Input past end of file");
  });
  machine_->programs.Register("closed", [](Machine&) { throw GameClosed{}; });
  machine_->programs.Register("waits", [](Machine& m) { m.Wait(0); });
  machine_->programs.Register("quits", [](Machine& m) { m.EndProgram(); });
  // A DosError gives 1, with its message at the cursor row, here row 5.
  EXPECT_EQ(RunGame(*machine_, "fails", ""), 1);
  EXPECT_TRUE(testing::RowShows(machine_->screen, 5, "Input past end of file"));
  EXPECT_EQ(RunGame(*machine_, "closed", ""), 0);
  // Wait(0) with no key script gives 3, and EndProgram with no argument gives 0.
  EXPECT_EQ(RunGame(*machine_, "waits", ""), 3);
  EXPECT_EQ(RunGame(*machine_, "quits", ""), 0);
  // An unknown program also gives 1.
  EXPECT_EQ(RunGame(*machine_, "nosuch", ""), 1);
}

// The screen keeps the DOS message; standard error also names the file, or
// says why a wait for a key cannot end and what to do about it.
TEST_F(RunGameTest, StandardErrorSaysWhatWentWrong) {
  machine_->programs.Register("text", [](Machine& m) { m.files.OpenForReading("SND.DAT", 1); });
  machine_->programs.Register("pictures", [](Machine& m) {
    std::vector<uint16_t> sprite(64);
    LoadImageFile(m.files, m.file_cache, "GRF001.GRF", sprite);
  });
  machine_->programs.Register("replaced", [](Machine& m) { m.RunProgram("design.exe"); });
  machine_->programs.Register("waits", [](Machine& m) { m.Wait(0); });
  struct Case {
    const char* program;
    int status;
    std::vector<std::string> errors;
  };
  const Case kCases[] = {
      // Where the program looked: the machine's directory.
      {"text", 1, {"talvanor: File not found: SND.DAT (looked in " + dir_.path().string() + ")\n"}},
      {"pictures", 1, {"talvanor: File not found: GRF001.GRF (looked in " + dir_.path().string() + ")\n"}},
      {"replaced", 1, {"talvanor: File not found: design.exe (looked in " + dir_.path().string() + ")\n"}},
      {"waits", 3, {"no display and no key script", "TALVANOR_KEYS"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.program);
    // The fixture's machine is reused across cases, so each case starts from a clear screen at row
    // 2.
    machine_->screen.ClearScreen();
    machine_->screen.PlaceCursor(2, 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(*machine_, c.program, ""), c.status);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    for (const std::string& part : c.errors) EXPECT_NE(errors.find(part), std::string::npos) << errors;
    if (c.status == 1) {
      EXPECT_TRUE(testing::RowShows(machine_->screen, 2, "File not found"));
    }
  }
}

// A program that hid its commands' output in colour 0 and then failed: the
// message must still be seen.
TEST_F(RunGameTest, TheErrorShowsAfterOutputInColourZero) {
  machine_->programs.Register("hides", [](Machine& m) {
    m.screen.SetTextColour(0);
    m.screen.PlaceCursor(9, 1);
    throw DosError("Disk full");
  });
  // Text colour 0 would draw the message invisibly, yet RunGame must still show it on row 9.
  EXPECT_EQ(RunGame(*machine_, "hides", ""), 1);
  EXPECT_TRUE(testing::RowShows(machine_->screen, 9, "Disk full", 12));
}

TEST_F(RunGameTest, TheScreenshotIsSavedAlsoAfterAnError) {
  MachineOptions options;
  options.screenshot_path = (dir_.path() / "end.png").string();
  // Replaces the fixture's machine so that it carries the screenshot path.
  machine_ = Machine::ForTest(dir_.path(), options);
  machine_->programs.Register("fails", [](Machine&) { throw DosError("File not found"); });
  EXPECT_EQ(RunGame(*machine_, "fails", ""), 1);
  // The PNG is written even though the program failed with status 1.
  EXPECT_EQ(dir_.Read("end.png").substr(1, 3), "PNG");
}

}  // namespace
}  // namespace talvanor
