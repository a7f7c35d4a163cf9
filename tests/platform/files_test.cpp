#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <bit>
#include <functional>
#include <memory>

#include "platform/types.h"
#include "tests/support/test_support.h"

namespace talvanor {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  // The message of the DosError `action` throws, or "" when it throws none.
  static std::string ErrorOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const DosError& e) {
      return e.what();
    }
    return "";
  }
  std::vector<std::string> DirectoryEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  testing::ScratchDir dir;
  std::unique_ptr<DosFiles> files = std::make_unique<DosFiles>(dir.path());
};

TEST_F(FilesTest, WrittenLinesAreByteExact) {
  files->OpenForWriting("results.dat", 1);
  files->WriteNumber(1, 0);
  files->WriteNumber(1, -12.5f);
  files->WriteText(1, "ALPHA.WAR");
  EXPECT_EQ(files->FileLength(1), 5 + 8 + 11);
  files->Close(1);
  EXPECT_EQ(dir.Read("results.dat"), std::string(" 0 \r\n-12.5 \r\nALPHA.WAR\r\n"));
  const std::string bytes = dir.Read("results.dat");
  EXPECT_EQ(std::vector<int>(bytes.begin(), bytes.begin() + 5), (std::vector<int>{32, 48, 32, 13, 10}));
}

TEST_F(FilesTest, ReadsItemsAsWrittenAndAsTypedByHand) {
  dir.Write("items.dat", " 3 \r\n-1.5 \r\n  ALPHA.WAR\r\nBob, Smith ,7\n12,  x y \n\n42\x1A junk");
  files->OpenForReading("items.dat", 2);
  EXPECT_EQ(files->ReadNumber(2), 3);
  EXPECT_EQ(files->ReadNumber(2), -1.5f);
  EXPECT_EQ(files->ReadText(2), "ALPHA.WAR");
  EXPECT_EQ(files->ReadText(2), "Bob");
  EXPECT_EQ(files->ReadText(2), "Smith ");
  EXPECT_EQ(files->ReadNumber(2), 7);
  EXPECT_EQ(files->ReadNumber(2), 12);
  EXPECT_EQ(files->ReadText(2), "x y ");
  EXPECT_FALSE(files->AtEnd(2));
  EXPECT_EQ(files->ReadNumber(2), 42);  // skips the empty line; Ctrl-Z ends the text
  EXPECT_TRUE(files->AtEnd(2));
  EXPECT_EQ(ErrorOf([&] { files->ReadNumber(2); }), "Input past end of file");
  EXPECT_EQ(ErrorOf([&] { files->ReadText(2); }), "Input past end of file");
  files->Close(2);
}

// A file is read a piece at a time: items that straddle the pieces read as
// any other, and a huge file costs only the part the program reads.
TEST_F(FilesTest, ItemsAcrossThePiecesOfALongFile) {
  const std::string long_line(150000, 'x');
  dir.Write("long.dat", std::string(100000, ' ') + "7\r\n" + long_line + "\r\n" + std::string(70000, '\n') +
                            "8,9\r\n" + std::string(80000, ' ') + "\x1A 10");
  files->OpenForReading("long.dat", 1);
  EXPECT_EQ(files->ReadNumber(1), 7);
  EXPECT_EQ(files->ReadLine(1), long_line);
  EXPECT_EQ(files->ReadNumber(1), 8);
  EXPECT_EQ(files->ReadText(1), "9");
  EXPECT_FALSE(files->AtEnd(1));  // blanks are left before the end-of-file mark
  EXPECT_EQ(ErrorOf([&] { files->ReadNumber(1); }), "Input past end of file");
  EXPECT_TRUE(files->AtEnd(1));
}

TEST_F(FilesTest, AHugeFileCostsOnlyWhatIsRead) {
  constexpr int64_t kSize = int64_t{1} << 28;
  dir.WriteSparse("snd.dat", " 1 \r\n", kSize);
  const int64_t before = testing::BytesReadSoFar();
  files->OpenForReading("snd.dat", 1);
  EXPECT_EQ(files->ReadNumber(1), 1);
  EXPECT_EQ(files->FileLength(1), kSize);
  files->Close(1);
  EXPECT_LT(testing::BytesReadSoFar() - before, 1 << 20);
}

TEST_F(FilesTest, ReadLineKeepsCommas) {
  dir.Write("t.txt", "a, b\r\n\r\nlast");
  files->OpenForReading("t.txt", 1);
  EXPECT_EQ(files->ReadLine(1), "a, b");
  EXPECT_EQ(files->ReadLine(1), "");
  EXPECT_EQ(files->ReadLine(1), "last");
  EXPECT_TRUE(files->AtEnd(1));
  EXPECT_EQ(ErrorOf([&] { files->ReadLine(1); }), "Input past end of file");
}

TEST_F(FilesTest, EmptyFileIsAtEndAtOnce) {
  dir.Write("snd.dat", "");
  files->OpenForReading("snd.dat", 1);
  EXPECT_TRUE(files->AtEnd(1));
  EXPECT_EQ(files->FileLength(1), 0);
  EXPECT_EQ(ErrorOf([&] { files->ReadNumber(1); }), "Input past end of file");
}

TEST_F(FilesTest, NamesResolveWithoutRegardToCase) {
  dir.Write("Alpha.War", "1");
  dir.Write("x.dat", "lower");
  dir.Write("X.DAT", "upper");
  EXPECT_EQ(files->Resolve("ALPHA.WAR"), dir.path() / "Alpha.War");
  EXPECT_EQ(files->Resolve("alpha.war   "), dir.path() / "Alpha.War");  // trailing blanks dropped
  EXPECT_EQ(files->Resolve("X.DAT"), dir.path() / "X.DAT");            // an exact match first
  EXPECT_EQ(files->Resolve("x.dat"), dir.path() / "x.dat");
  EXPECT_EQ(files->Resolve("NEW.DAT"), dir.path() / "new.dat");        // new files in lower case
  EXPECT_TRUE(files->Exists("alpha.WAR"));
  EXPECT_FALSE(files->Exists("beta.war"));

  files->OpenForWriting("RESULTS.DAT ", 1);
  files->WriteText(1, "x");
  files->Close(1);
  EXPECT_EQ(dir.Read("results.dat"), "x\r\n");
  files->OpenForWriting("Results.Dat", 1);  // rewrites the same file
  files->Close(1);
  EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{"Alpha.War", "X.DAT", "results.dat", "x.dat"}));
}

TEST_F(FilesTest, NamesOutsideTheDirectoryAreRefused) {
  fs::create_directory(dir.path() / "sub");
  dir.Write("sub/inner.dat", "1");
  for (const char* name : {"../x.dat", "sub/inner.dat", "sub\\inner.dat", "..", "", "   "}) {
    EXPECT_EQ(ErrorOf([&] { files->OpenForReading(name, 1); }), "File not found") << name;
    EXPECT_EQ(ErrorOf([&] { files->OpenForWriting(name, 1); }), "File not found") << name;
    EXPECT_FALSE(files->Exists(name)) << name;
  }
}

TEST_F(FilesTest, ListsDosNamesWithAliasesForLongNames) {
  for (const char* name : {"alpha.war", "Bravo.WAR", "longname.war", "longnamed.war", "longnames.war", "my army.war", "a.b.war",
                           "notes.txt", ".hidden.war"}) {
    dir.Write(name, name);
  }
  fs::create_directory(dir.path() / "dir.war");
  const std::vector<std::string> listed = files->ListDirectory("*.war");
  EXPECT_EQ(listed, (std::vector<std::string>{"AB~1.WAR", "ALPHA.WAR", "BRAVO.WAR", "LONGNAME.WAR", "LONGNA~1.WAR",
                                              "LONGNA~2.WAR", "MYARMY~1.WAR"}));
  EXPECT_EQ(files->ListDirectory("*.WAR"), listed);
  EXPECT_EQ(files->ListDirectory("?????.*"), (std::vector<std::string>{"ALPHA.WAR", "BRAVO.WAR", "NOTES.TXT"}));
  // Every listed name opens the file it was listed for.
  for (const auto& [alias, real] : {std::pair{"LONGNA~1.WAR", "longnamed.war"}, {"longna~2.war", "longnames.war"},
                                    {"MYARMY~1.WAR", "my army.war"}, {"AB~1.WAR", "a.b.war"}}) {
    files->OpenForReading(alias, 1);
    EXPECT_EQ(files->ReadLine(1), real) << alias;
    files->Close(1);
  }
  // A fresh instance, as the next program run, knows the aliases as well.
  DosFiles next(dir.path());
  EXPECT_EQ(next.Resolve("LONGNA~2.WAR"), dir.path() / "longnames.war");
}

// One listing serves a program start: what the program makes, rewrites and
// deletes keeps it current; what others do shows at the next start.
TEST_F(FilesTest, TheDirectoryIsListedOnceAndKeptCurrent) {
  dir.Write("Alpha.War", "a");
  dir.Write("notes.txt", "n");
  EXPECT_TRUE(files->Exists("ALPHA.WAR"));
  files->OpenForReading("alpha.war", 1);
  files->Close(1);
  files->OpenForWriting("RESULTS.DAT", 1);  // a new file
  files->Close(1);
  files->OpenForBytes("BRAVO.WAR", 2);      // created empty
  files->Close(2);
  files->Replace("Warlist.Dat", "x\r\n");
  files->DeleteFile("NOTES.TXT");
  EXPECT_TRUE(files->Exists("results.dat"));
  EXPECT_TRUE(files->Exists("warlist.dat"));
  EXPECT_FALSE(files->Exists("notes.txt"));
  EXPECT_EQ(files->ListDirectory("*.*"), (std::vector<std::string>{"ALPHA.WAR", "BRAVO.WAR", "RESULTS.DAT", "WARLIST.DAT"}));
  EXPECT_EQ(files->listings(), 1u);

  // Another program's changes: unknown until the directory is listed again,
  // and a file gone meanwhile is not found when opened.
  dir.Write("other.war", "o");
  fs::remove(dir.path() / "Alpha.War");
  EXPECT_FALSE(files->Exists("OTHER.WAR"));
  EXPECT_EQ(ErrorOf([&] { files->OpenForReading("ALPHA.WAR", 1); }), "File not found");
  EXPECT_EQ(ErrorOf([&] { files->DeleteFile("ALPHA.WAR"); }), "File not found");
  files->ForgetListing();
  EXPECT_TRUE(files->Exists("OTHER.WAR"));
  EXPECT_FALSE(files->Exists("ALPHA.WAR"));
  EXPECT_EQ(files->listings(), 2u);
}

TEST_F(FilesTest, OnlyPlainFilesAreUsed) {
  fs::create_directory(dir.path() / "sub.dat");
  EXPECT_FALSE(files->Exists("SUB.DAT"));
  EXPECT_EQ(ErrorOf([&] { files->OpenForReading("sub.dat", 1); }), "File not found");
  EXPECT_EQ(ErrorOf([&] { files->OpenForBytes("sub.dat", 1); }), "Path/File access error");
  EXPECT_EQ(ErrorOf([&] { files->OpenForWriting("sub.dat", 1); }), "Path/File access error");
  EXPECT_EQ(ErrorOf([&] { files->DeleteFile("sub.dat"); }), "File not found");
  EXPECT_TRUE(fs::is_directory(dir.path() / "sub.dat"));
}

// Standard error names a file that is there but is none, and says what it
// is; the message stays the DOS one the screen shows. A link is replaced by a
// rewrite, so only a pipe or a folder stops one.
TEST_F(FilesTest, WhatIsNoFileIsNamedWithWhatItIs) {
  struct Open {
    const char* shown;
    std::function<void(DosFiles&)> open;
    const char* message;
    bool replaces_links;
  };
  const Open kOpens[] = {
      {"reading", [](DosFiles& f) { f.OpenForReading("X.DAT", 1); }, "File not found", false},
      {"bytes", [](DosFiles& f) { f.OpenForBytes("X.DAT", 1); }, "Path/File access error", false},
      {"writing", [](DosFiles& f) { f.OpenForWriting("X.DAT", 1); }, "Path/File access error", true},
  };
  for (const testing::HostileFile& h : testing::HostileFiles("a file")) {
    for (const Open& o : kOpens) {
      if (h.plain || (o.replaces_links && h.shown.find("link") != std::string::npos)) continue;
      SCOPED_TRACE(h.shown + " / " + o.shown);
      h.make(dir.path() / "x.dat");
      try {
        o.open(*files);
        ADD_FAILURE() << "opened";
      } catch (const DosError& e) {
        EXPECT_STREQ(e.what(), o.message);
        EXPECT_EQ(e.Logged(), std::string(o.message) + ": X.DAT (" + h.problem + ")");
      }
      files->CloseAll();
      fs::remove_all(dir.path() / "x.dat");
    }
  }
}

TEST_F(FilesTest, HandleErrorsAndTheirMessages) {
  dir.Write("a.dat", "1\r\n");
  EXPECT_EQ(ErrorOf([&] { files->OpenForReading("missing.dat", 1); }), "File not found");
  EXPECT_EQ(ErrorOf([&] { files->ReadNumber(1); }), "Bad file mode");
  EXPECT_EQ(ErrorOf([&] { files->OpenForReading("a.dat", 0); }), "Bad file mode");
  EXPECT_EQ(ErrorOf([&] { files->OpenForReading("a.dat", 16); }), "Bad file mode");
  files->OpenForReading("a.dat", 1);
  EXPECT_EQ(ErrorOf([&] { files->OpenForReading("a.dat", 1); }), "File already open");
  EXPECT_EQ(ErrorOf([&] { files->WriteText(1, "x"); }), "Bad file mode");
  EXPECT_EQ(ErrorOf([&] { files->ReadFloatAt(1, 0); }), "Bad file mode");
  files->OpenForWriting("b.dat", 2);
  EXPECT_EQ(ErrorOf([&] { files->ReadText(2); }), "Bad file mode");
  EXPECT_EQ(ErrorOf([&] { files->AtEnd(2); }), "Bad file mode");
  files->OpenForBytes("c.dat", 3);
  EXPECT_EQ(ErrorOf([&] { files->WriteNumber(3, 1); }), "Bad file mode");
  EXPECT_EQ(ErrorOf([&] { files->ReadFloatAt(3, -1); }), "Bad record number");
  EXPECT_EQ(ErrorOf([&] { files->WriteFloatAt(3, -4, 1); }), "Bad record number");
  EXPECT_EQ(ErrorOf([&] { files->ReadTextAt(3, -1, 21); }), "Bad record number");
  EXPECT_EQ(ErrorOf([&] { files->DeleteFile("a.dat"); }), "File already open");
  files->CloseAll();
  EXPECT_EQ(ErrorOf([&] { files->Close(1); }), "");  // closing twice is harmless
  files->DeleteFile("A.DAT");
  EXPECT_FALSE(fs::exists(dir.path() / "a.dat"));
  EXPECT_EQ(ErrorOf([&] { files->DeleteFile("a.dat"); }), "File not found");
}

TEST_F(FilesTest, FloatsAndTextAtByteOffsets) {
  files->OpenForBytes("ARMY.WAR", 1);
  EXPECT_TRUE(fs::exists(dir.path() / "army.war"));  // created empty
  EXPECT_EQ(files->FileLength(1), 0);
  EXPECT_EQ(files->ReadFloatAt(1, 100), 0);      // beyond the end
  EXPECT_EQ(files->ReadTextAt(1, 0, 5), "     ");
  files->WriteFloatAt(1, 2, 1.0f);               // 0x3F800000, past the end
  EXPECT_EQ(files->FileLength(1), 6);
  EXPECT_EQ(dir.Read("army.war"), std::string("\0\0\0\0\x80\x3F", 6));
  files->Close(1);

  dir.Write("army.war", std::string("ABCDEFGHIJ"));
  files->OpenForBytes("army.war", 1);
  files->WriteFloatAt(1, 3, -2.0f);  // 0xC0000000
  EXPECT_EQ(dir.Read("army.war"), std::string("ABC\0\0\0\xC0HIJ", 10));  // written in place at once
  EXPECT_EQ(files->ReadFloatAt(1, 3), -2.0f);
  EXPECT_EQ(files->ReadTextAt(1, 7, 5), "HIJ  ");  // the part beyond the end reads as blanks
  EXPECT_EQ(std::bit_cast<uint32_t>(files->ReadFloatAt(1, 8)), 0x4A49u);  // "IJ" and two zero bytes
  files->Close(1);
}

TEST_F(FilesTest, RewriteReplacesTheFileOnlyOnClose) {
  dir.Write("tstats.dat", "old\r\n");
  files->OpenForWriting("tstats.dat", 1);
  files->WriteText(1, "new");
  EXPECT_EQ(dir.Read("tstats.dat"), "old\r\n");  // readers still see the whole old file
  files->CloseAll();
  EXPECT_EQ(dir.Read("tstats.dat"), "new\r\n");
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"tstats.dat"});
}

TEST_F(FilesTest, AbandonedRewriteLeavesTheOldFile) {
  dir.Write("final.dat", "old\r\n");
  files->OpenForWriting("final.dat", 1);
  files->WriteText(1, "half");
  files.reset();  // the program fails before Close
  EXPECT_EQ(dir.Read("final.dat"), "old\r\n");
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"final.dat"});
}

TEST_F(FilesTest, FailedReplaceReportsAndLeavesNoTemporaryFile) {
  dir.Write("warlist.dat", "old\r\n");
  files->OpenForWriting("warlist.dat", 1);
  files->WriteText(1, "new");
  // The target turns into a directory before Close: the rename cannot succeed.
  fs::remove(dir.path() / "warlist.dat");
  fs::create_directory(dir.path() / "warlist.dat");
  dir.Write("warlist.dat/keep", "x");
  EXPECT_NE(ErrorOf([&] { files->Close(1); }), "");
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"warlist.dat"});
  EXPECT_EQ(ErrorOf([&] { files->ReadText(1); }), "Bad file mode");  // the handle is closed
}

// A link planted in the game folder never leads a write out of it: a link
// opened for bytes reads the file it leads to and refuses to write it, a
// rewrite replaces the link itself, and a link that leads nowhere creates
// nothing where it leads.
TEST_F(FilesTest, NeverWritesThroughASymbolicLink) {
  testing::ScratchDir outside;
  outside.Write("army.war", "OUTSIDE ARMY");
  outside.Write("notes.txt", "KEEP");
  fs::create_symlink(outside.path() / "army.war", dir.path() / "linked.war");
  fs::create_symlink(outside.path() / "notes.txt", dir.path() / "results.dat");
  for (const char* name : {"dangling.war", "final.dat", "lock.dat"})
    fs::create_symlink(outside.path() / (std::string("made-") + name), dir.path() / name);

  EXPECT_TRUE(files->Exists("LINKED.WAR"));
  files->OpenForBytes("LINKED.WAR", 1);
  EXPECT_FALSE(files->Writable(1));
  EXPECT_EQ(files->ReadTextAt(1, 0, 7), "OUTSIDE");
  EXPECT_EQ(ErrorOf([&] { files->WriteFloatAt(1, 0, 1.0f); }), "Path/File access error");
  files->Close(1);
  EXPECT_EQ(ErrorOf([&] { files->OpenForBytes("dangling.war", 1); }), "File not found");
  EXPECT_EQ(ErrorOf([&] { files->TryLock("lock.dat"); }), "Path/File access error");

  for (const char* name : {"results.dat", "final.dat"}) {
    files->OpenForWriting(name, 1);
    files->WriteText(1, "NEW");
    files->Close(1);
    EXPECT_FALSE(fs::is_symlink(dir.path() / name)) << name;
    EXPECT_EQ(dir.Read(name), "NEW\r\n");
  }
  EXPECT_EQ(outside.Read("army.war"), "OUTSIDE ARMY");
  EXPECT_EQ(outside.Read("notes.txt"), "KEEP");
  std::vector<std::string> made;
  for (const auto& e : fs::directory_iterator(outside.path())) made.push_back(e.path().filename().string());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"army.war", "notes.txt"}));
}

// A program killed while it wrote a file leaves its temporary file; the next
// program to start removes it, but not one another program is writing now.
TEST_F(FilesTest, TemporaryFilesOfKilledProgramsAreRemoved) {
  dir.Write(".talvanor-Ab12Cd", "left by a killed program");
  dir.Write(".talvanor-Xy34Zw", "being written");
  dir.Write(".talvanor-notours", "not a temporary file");
  dir.Write("army.war", "army");
  const int writing = ::open((dir.path() / ".talvanor-Xy34Zw").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(writing, LOCK_EX), 0);
  files->RemoveAbandonedTemporaryFiles();
  ::close(writing);
  EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{".talvanor-Xy34Zw", ".talvanor-notours", "army.war"}));
}

// One program at a time holds a lock; the system lets it go when the holder ends.
TEST_F(FilesTest, ALockIsHeldByOneProgramAtATime) {
  DosFiles other(dir.path());
  {
    const auto held = files->TryLock("runner.lck");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(other.TryLock("RUNNER.LCK"), nullptr);
  }
  EXPECT_NE(other.TryLock("runner.lck"), nullptr);
}

}  // namespace
}  // namespace talvanor
