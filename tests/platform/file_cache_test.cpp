/*
 * Checks that FileCache serves a repeated read of the same path and byte limit from memory, as
 * counted by disk_reads, and goes to disk again after any change to the file or a different limit.
 * Missing files and folders both raise the DOS "File not found" error.
 */
#include "platform/file_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "platform/types.h"
#include "tests/support/test_support.h"

namespace talvanor {
namespace {

namespace fs = std::filesystem;

class FileCacheTest : public ::testing::Test {
 protected:
  std::string Read(const std::string& name, size_t max_bytes = 1000) {
    const auto& bytes = cache.Read(dir.path() / name, max_bytes);
    return std::string(bytes.begin(), bytes.end());
  }
  // Gives the file a modification time of its own, so that a rewrite within
  // the file system's timestamp granularity still shows.
  void SetModified(const std::string& name, time_t seconds) {
    // utimensat takes the access time, then the modification time; both get the whole second
    // given.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir.path() / name).c_str(), times, 0), 0);
  }
  testing::ScratchDir dir;
  FileCache cache;
};

TEST_F(FileCacheTest, AnUnchangedFileIsReadOnce) {
  dir.Write("a.grf", "abc");
  dir.Write("b.grf", "de");
  EXPECT_EQ(Read("a.grf"), "abc");
  EXPECT_EQ(Read("b.grf"), "de");
  EXPECT_EQ(Read("a.grf"), "abc");
  EXPECT_EQ(Read("b.grf"), "de");
  // Four reads of two unchanged files cost one disk read per file.
  EXPECT_EQ(cache.disk_reads(), 2u);
}

TEST_F(FileCacheTest, EveryChangeIsReadAgain) {
  struct Change {
    const char* what;
    std::function<void()> make;
    const char* now;
  };
  const Change changes[] = {
      {"longer", [this] { dir.Write("a.grf", "abcd"); }, "abcd"},
      {"same size, another time",
       [this] {
         dir.Write("a.grf", "xyz");
         // The size matches "abc", so only the time, 1000 rather than 2000000000, shows the
         // change.
         SetModified("a.grf", 1000);
       },
       "xyz"},
      {"another file renamed over it",
       [this] {
         dir.Write("new.grf", "pqr");
         // The replacement has the old file's size and time, so those alone cannot reveal the
         // rename.
         SetModified("new.grf", 2000000000);
         fs::rename(dir.path() / "new.grf", dir.path() / "a.grf");
       },
       "pqr"},
  };
  for (const Change& change : changes) {
    dir.Write("a.grf", "abc");
    // Each case starts from the same bytes and time, read once so that the cache holds them.
    SetModified("a.grf", 2000000000);
    EXPECT_EQ(Read("a.grf"), "abc") << change.what;
    const uint64_t reads = cache.disk_reads();
    change.make();
    EXPECT_EQ(Read("a.grf"), change.now) << change.what;
    EXPECT_EQ(cache.disk_reads(), reads + 1) << change.what;
  }
}

TEST_F(FileCacheTest, ReadsOnlyTheBytesAskedFor) {
  dir.Write("a.grf", std::string(5000, 'x'));
  EXPECT_EQ(Read("a.grf", 10), std::string(10, 'x'));
  // A cached 10-byte read does not serve a 6000-byte limit.
  EXPECT_EQ(Read("a.grf", 6000).size(), 5000u);  // another limit: read again
  EXPECT_EQ(cache.disk_reads(), 2u);
}

TEST_F(FileCacheTest, MissingAndOddFilesAreNotFound) {
  fs::create_directory(dir.path() / "sub.grf");
  dir.Write("gone.grf", "abc");
  EXPECT_EQ(Read("gone.grf"), "abc");
  fs::remove(dir.path() / "gone.grf");
  // gone.grf was cached before its removal but is still reported missing.
  for (const char* name : {"gone.grf", "sub.grf", "never.grf"}) {
    try {
      Read(name);
      ADD_FAILURE() << name << " was read";
    } catch (const DosError& error) {
      EXPECT_STREQ(error.what(), "File not found") << name;
    }
  }
}

}  // namespace
}  // namespace talvanor
