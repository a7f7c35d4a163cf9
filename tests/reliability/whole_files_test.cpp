// Files that the programs rewrite whole are written to a new file and renamed
// over the old one, so a program stopped at any moment leaves either the old
// file or the whole new one; the 4-byte record update is made in place.
//
// The check: a hard link kept to the old file still holds the old bytes after
// the rewrite only when the writer made a new file; a writer that truncated
// and rewrote the file in place would change the linked bytes too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <set>

#include "battle/rules/army_file.h"
#include "battle/outcome/reports.h"
#include "platform/programs.h"
#include "tests/support/test_support.h"
#include "designer/army_storage.h"
#include "tournament/quorn/phase_files.h"
#include "tournament/quorn/settings.h"

namespace talvanor {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// The names of a directory other than the files the writers below make.
std::set<std::string> WithoutOutputs(std::set<std::string> names) {
  for (const char* output : {"results.dat", "final.dat", "quorn.dat", "quorn.cfg", "trun.bat", "warlist.dat"})
    names.erase(output);
  return names;
}

struct Writer {
  const char* name;
  const char* file;
  std::function<void(Machine&)> write;
};

quorn::Tournament SmallTournament() { return quorn::NewTournament({"ALPHA.WAR", "BRAVO.WAR"}, 2, 2); }

void EndTournamentBattle(Machine& m) {
  Vostrel v(m);
  v.set_mode(DisplayMode::kStealth);
  v.settings.tournament_flag = 1;
  v.south_file = "ALPHA.WAR";
  v.north_file = "BRAVO.WAR";
  EXPECT_THROW(FinishBattle(v, Ending::kSouth), ProgramEnded);
}

const Writer kWriters[] = {
    {"ResultsOfATournamentBattle", "results.dat", EndTournamentBattle},
    {"FinishMark", "final.dat", [](Machine& m) { quorn::WriteFinishMark(m.files, 1); }},
    {"TournamentState", "quorn.dat", [](Machine& m) { quorn::SaveTournament(m.files, SmallTournament()); }},
    {"TournamentSettings", "quorn.cfg", [](Machine& m) { quorn::SaveSettings(m.files, quorn::Settings{}); }},
    {"PhaseBatch", "trun.bat", [](Machine& m) { quorn::WriteRunnerFiles(m.files, SmallTournament()); }},
    {"PairingList", "warlist.dat", [](Machine& m) { quorn::WriteRunnerFiles(m.files, SmallTournament()); }},
    {"DirectoryListing", "warlist.dat", [](Machine& m) { m.RunCommand("dir /b *.war > warlist.dat"); }},
    {"DesignerSave", "alpha.war",
     [](Machine& m) {
       ArmyFile army;
       army.author = "NEW AUTHOR";
       EXPECT_EQ(SaveArmyFile(m.files, "ALPHA.WAR", army), std::nullopt);
     }},
};

class WholeFileWriterTest : public ::testing::TestWithParam<Writer> {};

TEST_P(WholeFileWriterTest, ReplacesTheOldFileWithoutTouchingIt) {
  const Writer& writer = GetParam();
  testing::ScratchDir dir;
  const std::string army(kArmyFileLength, 'a');
  dir.Write("alpha.war", army);
  dir.Write("bravo.war", army);
  const std::string old_bytes = writer.file == std::string("alpha.war") ? army : "OLD CONTENTS\r\n";
  dir.Write(writer.file, old_bytes);
  fs::create_hard_link(dir.path() / writer.file, dir.path() / "old.lnk");
  const std::set<std::string> before = Names(dir.path());

  auto machine = Machine::ForTest(dir.path());
  writer.write(*machine);

  EXPECT_EQ(dir.Read("old.lnk"), old_bytes) << "rewritten in place";
  EXPECT_NE(dir.Read(writer.file), old_bytes);
  EXPECT_EQ(WithoutOutputs(Names(dir.path())), WithoutOutputs(before)) << "a temporary file was left behind";
}

// A symbolic link in place of the file, or planted where a writer might put
// its temporary file, never leads the write out of the folder.
TEST_P(WholeFileWriterTest, NeverWritesThroughASymbolicLink) {
  const Writer& writer = GetParam();
  testing::ScratchDir dir;
  testing::ScratchDir outside;
  const std::string army(kArmyFileLength, 'a');
  dir.Write("alpha.war", army);
  dir.Write("bravo.war", army);
  outside.Write("target", army);
  fs::remove(dir.path() / writer.file);
  fs::create_symlink(outside.path() / "target", dir.path() / writer.file);
  for (const char* suffix : {".new", ".part", ".tmp"})
    fs::create_symlink(outside.path() / (std::string("made") + suffix), dir.path() / (writer.file + std::string(suffix)));

  auto machine = Machine::ForTest(dir.path());
  writer.write(*machine);

  EXPECT_EQ(outside.Read("target"), army);
  EXPECT_EQ(Names(outside.path()), std::set<std::string>{"target"});
}

INSTANTIATE_TEST_SUITE_P(Writers, WholeFileWriterTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

// A program that ends while a file is open for writing (a DosError, the
// window closed) leaves the old file as it was and no temporary file.
TEST(AbandonedRewriteTest, KeepsTheOldFile) {
  testing::ScratchDir dir;
  dir.Write("final.dat", " 0 \r\n");
  {
    DosFiles files(dir.path());
    files.OpenForWriting("final.dat", 1);
    files.WriteText(1, "HALF");
  }
  EXPECT_EQ(dir.Read("final.dat"), " 0 \r\n");
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"final.dat"});
}

// The record update changes exactly the four bytes of the record and nothing
// else of the army file, in place (the designer's bytes and the file stay).
TEST(RecordUpdateTest, ChangesOnlyTheRecordInPlace) {
  struct Case {
    int64_t offset;
    size_t length;  // of the file before the update
  };
  for (const Case c : {Case{kWinsOffset, size_t(kArmyFileLength)}, Case{kLossesOffset, size_t(kArmyFileLength)},
                       Case{kLossesOffset, 100}}) {
    SCOPED_TRACE(c.offset);
    testing::ScratchDir dir;
    std::string bytes(c.length, '\x11');
    if (c.length == size_t(kArmyFileLength)) bytes.replace(c.offset, 4, std::string("\0\0\x40\x40", 4));  // 3.0
    dir.Write("alpha.war", bytes);
    fs::create_hard_link(dir.path() / "alpha.war", dir.path() / "same.lnk");
    auto machine = Machine::ForTest(dir.path());
    Vostrel v(*machine);
    AddToRecord(v, "ALPHA.WAR", c.offset);

    const std::string after = dir.Read("same.lnk");  // the very same file
    const ArmyFile army = ArmyFile::FromBytes(std::vector<uint8_t>(after.begin(), after.end()));
    const float record = c.offset == kWinsOffset ? army.wins : army.losses;
    if (c.length == size_t(kArmyFileLength)) {
      EXPECT_EQ(after.size(), bytes.size());
      EXPECT_EQ(record, 4.0f);
      for (size_t i = 0; i < after.size(); ++i) {
        if (i < size_t(c.offset) || i >= size_t(c.offset) + 4) {
          ASSERT_EQ(after[i], bytes[i]) << i;
        }
      }
    } else {
      // A short file grows to hold the record; what it had stays.
      EXPECT_EQ(after.size(), size_t(c.offset) + 4);
      EXPECT_EQ(after.substr(0, c.length), bytes);
      EXPECT_EQ(record, 1.0f);
    }
  }
}

// Battles ending at the same moment in programs sharing a folder: a record
// update waits while another program holds the army file, then adds to what
// that program wrote instead of writing over it.
TEST(RecordUpdateTest, WaitsForAnotherProgramsUpdate) {
  using namespace std::chrono_literals;
  testing::ScratchDir dir;
  ArmyFile army;
  army.wins = 3;
  const std::vector<uint8_t> bytes = army.ToBytes();
  dir.Write("alpha.war", std::string(bytes.begin(), bytes.end()));
  auto machine = Machine::ForTest(dir.path());
  Vostrel v(*machine);

  const int other = ::open((dir.path() / "alpha.war").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  auto update = std::async(std::launch::async, [&] { AddToRecord(v, "ALPHA.WAR", kWinsOffset); });
  EXPECT_EQ(update.wait_for(300ms), std::future_status::timeout) << "the update did not wait";
  const uint32_t four = std::bit_cast<uint32_t>(4.0f);  // the other program's win
  const unsigned char record[4] = {uint8_t(four), uint8_t(four >> 8), uint8_t(four >> 16), uint8_t(four >> 24)};
  ASSERT_EQ(::pwrite(other, record, 4, kWinsOffset), 4);
  ::close(other);
  ASSERT_EQ(update.wait_for(20s), std::future_status::ready);
  update.get();
  const std::string after = dir.Read("alpha.war");
  EXPECT_EQ(ArmyFile::FromBytes(std::vector<uint8_t>(after.begin(), after.end())).wins, 5.0f);
}

}  // namespace
}  // namespace talvanor
