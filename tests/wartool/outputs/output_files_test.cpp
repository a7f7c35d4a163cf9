// What a command writes never lands on what it reads or on another of its
// outputs, whatever names or links lead there; and the numbers it is given
// are taken only when they mean what they say.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "tests/wartool/command_fixture.h"
#include "tests/battle/scoring/scoring_fixtures.h"
#include "wartool/armies/army_layout.h"
#include "wartool/scoring/shard_parts.h"
#include <nlohmann/json.hpp>

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;

class OutputFilesTest : public testing::CommandFixture {
 protected:
  // Same folder as the rank, merge, evolve, make and replay cases need: armies in c3, rec.war with
  // a record, links to rec.war and c3, a layout text, and p.json from a one-shard rank.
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
      // Links are left out so a file reached through rec-link.war or c3-link is not listed twice.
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
  // Beside the rank, merge, evolve and make clashes, replay must refuse a GIF written through a
  // link onto its own input, and an HTML page on its own --out file.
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
      {{"replay", "@rec.war", "@c3/rush.war", "--seed", "1", "--gif", "@rec-link.war"}, "--gif names the input"},
      {{"replay", "@rec.war", "@c3/rush.war", "--seed", "1", "--out", "@b.replay", "--html", "@b.replay"},
       "--html and --out name the same file"},
  };
  const auto before = Contents();
  for (const Case& c : cases) {
    std::string words;
    for (const std::string& a : c.args) words += a + " ";
    ExpectRefused(c.args, c.message, words, {"out.csv", "out.json", "best.war", "b.replay"});
    // Refusals must leave every real file as it was, p.json included.
    EXPECT_EQ(Contents(), before) << words;
  }
}

TEST_F(OutputFilesTest, NumbersThatDoNotMeanWhatTheySayAreRefused) {
  const std::string part = dir.Read("p.json");
  // The changed text is parsed, so an edit that breaks the JSON throws here; the file is written
  // back with a one-space indent.
  const auto with = [&part](const std::string& from, const std::string& to) {
    std::string changed = part;
    const size_t at = changed.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Sealed again, as a machine that means it would: only the number is wrong.
    auto j = nlohmann::json::parse(changed.replace(at, from.size(), to));
    j["checksum"] = PartChecksum(j);
    return j.dump(1);
  };
  // 0.5 is not a whole count and -4294967296 is minus 2 to the 32nd; with the checksum right,
  // merge answers both with the same phrase about the pairings.
  dir.Write("half.json", with("\"south\": 0", "\"south\": 0.5"));
  dir.Write("negative.json", with("\"south\": 0", "\"south\": -4294967296"));
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // 1099511627776 is 2 to the 40th; it is refused as a seed, as are -1 and 1.5.
  const Case cases[] = {
      {{"merge", "@half.json"}, "half.json: does not cover the pairings"},
      {{"merge", "@negative.json"}, "negative.json: does not cover the pairings"},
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

// Standard output on a full disk: every command that prints says that its
// results were lost and ends with a failure.
TEST_F(OutputFilesTest, ResultsThatCannotBeWrittenAreAFailure) {
  // overflow answering EOF and xsputn writing nothing make every write to the stream fail, as on a
  // full disk.
  struct FullDisk : std::streambuf {
    int overflow(int) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
  };
  const std::vector<std::vector<std::string>> commands = {
      {"help"},
      {"show", "@rec.war"},
      {"make", "@k.txt", "@made.war"},
      {"odds", "@rec.war", "@c3/rush.war", "--sample", "2"},
      {"rank", "@c3", "--sample", "2"},
      {"merge", "@p.json"},
      {"bench", "@rec.war", "@c3", "--sample", "2"},
  };
  // RunWartool is given full paths here: each leading @ is replaced by the scratch-folder path
  // from Path.
  for (std::vector<std::string> args : commands) {
    for (std::string& a : args) {
      if (a.starts_with("@")) a = Path(a.substr(1));
    }
    FullDisk full;
    std::ostream out_on_full_disk(&full);
    std::ostringstream said;
    // Each command, help included, must end with status 1 and say on the error stream that its
    // results were lost.
    EXPECT_EQ(RunWartool(args, out_on_full_disk, said), 1) << args[0];
    EXPECT_NE(said.str().find("wartool: the results could not be written to the standard output"), std::string::npos)
        << args[0] << ": " << said.str();
  }
}

// A result sent into a pipe (as a shell's process substitution does) or
// thrown away into /dev/null is written straight into it; any other device is
// refused before the battles, and a pipe no one reads is never waited on.
TEST_F(OutputFilesTest, APipeOrTheNullDeviceTakesAResultAndNoOtherDevice) {
  // Two named pipes: one that a thread reads, one that no one opens for reading.
  ASSERT_EQ(::mkfifo(Path("read.fifo").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(Path("unread.fifo").c_str(), 0600), 0);
  std::string piped;
  std::thread reader([&] {
    // Opening for reading waits until the command opens the pipe to write; the loop then reads
    // until the command closes it, and a failed open leaves piped empty.
    const int fd = ::open(Path("read.fifo").c_str(), O_RDONLY);
    char buffer[4096];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) piped.append(buffer, static_cast<size_t>(n));
    if (fd >= 0) ::close(fd);
  });
  const std::vector<std::string> odds = {"odds", "@rec.war", "@c3/rush.war", "--sample", "2"};
  const auto with = [&odds](std::initializer_list<std::string> more) {
    std::vector<std::string> args = odds;
    args.insert(args.end(), more);
    return args;
  };
  EXPECT_EQ(Run(with({"--json", "@read.fifo"})), 0) << err.str();
  // join waits for the reader to see the end, so piped is whole before it is checked.
  reader.join();
  EXPECT_TRUE(piped.starts_with("{")) << piped;
  EXPECT_EQ(Run(with({"--json", "/dev/null"})), 0) << err.str();
  // /dev/null takes JSON, a picture and CSV alike.
  EXPECT_EQ(Run({"rank", "@c3", "--sample", "2", "--png", "/dev/null", "--csv", "/dev/null"}), 0) << err.str();

  // With no reader, the command must return rather than wait, and fail naming the pipe.
  EXPECT_NE(Run(with({"--json", "@unread.fifo"})), 0);
  EXPECT_NE(err.str().find("unread.fifo: is a pipe, not written over"), std::string::npos) << err.str();
  // /dev/zero, a device other than /dev/null, is refused with a message naming the device and the
  // option.
  ExpectRefused(with({"--json", "/dev/zero"}), "/dev/zero: is a device, no file for --json", "a device", {});
  ExpectRefused({"rank", "@c3", "--sample", "2", "--png", "/dev/zero"}, "/dev/zero: is a device, no file for --png",
                "a device for a picture", {});
}

// A writer killed before its rename leaves a locked-no-more temporary file;
// the next command writing into that folder removes it, and leaves alone the
// one a living writer still holds.
TEST_F(OutputFilesTest, TemporaryFilesOfKilledWritersGo) {
  // Three files share the .talvanor- prefix: a stale one, one a living writer holds, and a
  // player's own file; only the stale one may go.
  dir.Write(".talvanor-AbCd12", "half an army");
  dir.Write(".talvanor-live01", "being written");
  dir.Write(".talvanor-notes.txt", "a player's own file");
  // An exclusive flock on an open descriptor stands for a writer still at work; the lock lasts
  // until the descriptor is closed.
  const int held = ::open((dir.path() / ".talvanor-live01").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"make", "@k.txt", "@made.war"}, {"reset", "@rec.war"}}) {
    // The stale file is written again before each command, since the run before removed it.
    dir.Write(".talvanor-AbCd12", "half an army");
    ASSERT_EQ(Run(args), 0) << err.str();
    EXPECT_FALSE(fs::exists(dir.path() / ".talvanor-AbCd12")) << args[0];
    EXPECT_TRUE(fs::exists(dir.path() / ".talvanor-live01")) << args[0];
    EXPECT_TRUE(fs::exists(dir.path() / ".talvanor-notes.txt")) << args[0];
  }
  ::close(held);
}

}  // namespace
}  // namespace talvanor::wartool
