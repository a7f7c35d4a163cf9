/*
 * Tests ReadBoundedFile. It reads a path only when the path leads to a plain file no larger than a
 * cap. Anything else throws FileRefused, whose message names the path and ends with problem().
 * BytesReadSoFar shows that a refused file is barely read.
 */
#include "platform/bounded_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/test_support.h"

namespace talvanor {
namespace {

namespace fs = std::filesystem;
using talvanor::testing::BytesReadSoFar;
using talvanor::testing::ScratchDir;

// The cap is small, so "one byte too many" is 101 bytes.
constexpr size_t kCap = 100;

struct HostileCase {
  const char* shown;
  std::function<void(const ScratchDir&)> make;  // makes "x.war"
  const char* message;
};

// Each case builds x.war in a fresh scratch folder and gives the text its refusal must contain;
// "missing" builds nothing.
const HostileCase kHostile[] = {
    {"missing", [](const ScratchDir&) {}, "x.war: cannot read: No such file or directory"},
    {"folder", [](const ScratchDir& d) { fs::create_directory(d.path() / "x.war"); }, "is a folder, not an army file"},
    {"pipe", [](const ScratchDir& d) { ::mkfifo((d.path() / "x.war").c_str(), 0644); }, "is a pipe, not an army file"},
    {"link to /dev/zero", [](const ScratchDir& d) { fs::create_symlink("/dev/zero", d.path() / "x.war"); },
     "is a device, not an army file"},
    {"link to /dev/urandom", [](const ScratchDir& d) { fs::create_symlink("/dev/urandom", d.path() / "x.war"); },
     "is a device, not an army file"},
    {"one byte too many", [](const ScratchDir& d) { d.Write("x.war", std::string(kCap + 1, 'a')); },
     "101 bytes, more than an army file can hold (100)"},
    {"a gigabyte", [](const ScratchDir& d) { d.WriteSparse("x.war", "", int64_t{1} << 30); },
     "1073741824 bytes, more than an army file can hold"},
};

// Nothing but a plain file is read, and no byte of one larger than the cap:
// a pipe never hangs the reader, a device never fills its memory.
TEST(BoundedFileTest, RefusesWhatIsNotAFileItsFormatCanHold) {
  for (const HostileCase& c : kHostile) {
    const ScratchDir dir;
    c.make(dir);
    const int64_t read_before = BytesReadSoFar();
    try {
      // The third argument names what the file should be, and it appears in the refusal as "not an
      // army file".
      ReadBoundedFile(dir.path() / "x.war", kCap, "an army file");
      ADD_FAILURE() << c.shown << ": read";
    } catch (const FileRefused& refused) {
      const std::string said = refused.what();
      EXPECT_NE(said.find(c.message), std::string::npos) << c.shown << " -> " << said;
      EXPECT_NE(said.find((dir.path() / "x.war").string()), std::string::npos) << c.shown << " -> " << said;
      // problem() must be exactly the end of what().
      EXPECT_EQ(said.find(refused.problem()), said.size() - refused.problem().size()) << c.shown;
    }
    // Less than 4096 bytes may be read, whatever the case, even for a gigabyte file or /dev/zero.
    EXPECT_LT(BytesReadSoFar() - read_before, 4096) << c.shown;
  }
}

TEST(BoundedFileTest, ReadsAPlainFileUpToTheCapAndThroughALink) {
  const ScratchDir dir;
  // An empty file, a file with an embedded NUL and a file of exactly the cap are all read whole.
  for (const std::string& bytes : {std::string(), std::string("a\0b", 3), std::string(kCap, 'z')}) {
    dir.Write("x.war", bytes);
    EXPECT_EQ(ReadBoundedFile(dir.path() / "x.war", kCap), bytes);
  }
  fs::create_symlink("x.war", dir.path() / "link.war");
  // A link to a plain file is followed, unlike the links to devices above, which are refused.
  EXPECT_EQ(ReadBoundedFile(dir.path() / "link.war", kCap), std::string(kCap, 'z'));
}

}  // namespace
}  // namespace talvanor
