/*
 * Tests how the window module is checked before it is used. WindowModuleProblem compares a file
 * with the seal of the module built with the game: it returns an empty string on a match and
 * otherwise text naming the problem. LoadWindowBackend, given a file that does not match, writes
 * one line to stderr and returns a headless backend.
 */
#include "platform/backend_module.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/speaker.h"
#include "tests/support/test_support.h"

namespace talvanor {
namespace {

namespace fs = std::filesystem;

const fs::path kBuiltModule = fs::path(TALVANOR_GAME_DIR) / kWindowModuleName;

TEST(WindowModule, TheModuleBuiltWithTheProgramsIsTheirs) {
  EXPECT_EQ(WindowModuleProblem(kBuiltModule, BuiltWindowModuleSeal()), "");
  // The seal records the built module's size, which the "cut" case is checked against.
  EXPECT_EQ(BuiltWindowModuleSeal().size_bytes, fs::file_size(kBuiltModule));
}

// Any other file in the module's place is named with what is wrong with it,
// never mapped (a cut file would crash the program) nor waited on, and the
// game runs headless.
TEST(WindowModule, AnyOtherFileIsNamedAndTheGameRunsHeadless) {
  struct Case {
    const char* made;
    const char* problem;
  };
  // The built module's size is not fixed, so "cut" and "text" match only the part of the message
  // that follows the count.
  for (const Case c : {Case{"cut", "5000 bytes where the module built with the game has"},
                       Case{"one byte changed", "its contents differ from the module built with the game"},
                       Case{"pipe", "is a pipe, not the module built with the game"},
                       Case{"folder", "is a folder, not the module built with the game"},
                       Case{"missing", "No such file or directory"},
                       Case{"text", "bytes where the module built with the game has"}}) {
    SCOPED_TRACE(c.made);
    const testing::ScratchDir dir;
    const fs::path module = dir.path() / kWindowModuleName;
    const std::string made = c.made;
    // Both cases start from a true copy, so only the cut or the changed byte differs from the
    // built module.
    if (made == "cut" || made == "one byte changed") fs::copy_file(kBuiltModule, module);
    if (made == "cut") {
      fs::resize_file(module, 5000);
    } else if (made == "one byte changed") {
      std::fstream file(module, std::ios::in | std::ios::out | std::ios::binary);
      const auto middle = static_cast<std::streamoff>(fs::file_size(module) / 2);
      file.seekg(middle);
      const char byte = static_cast<char>(file.get());
      file.seekp(middle);
      // Flipping every bit of the middle byte keeps the size the same, so only the comparison of
      // contents can catch it.
      file.put(static_cast<char>(~byte));
    } else if (made == "pipe") {
      ASSERT_EQ(::mkfifo(module.c_str(), 0600), 0);
    } else if (made == "folder") {
      fs::create_directory(module);
    } else if (made == "text") {
      dir.Write(kWindowModuleName, "not a shared library\n");
    }
    EXPECT_THAT(WindowModuleProblem(module, BuiltWindowModuleSeal()), ::testing::HasSubstr(c.problem));

    Speaker speaker;
    VirtualClock clock;
    ::testing::internal::CaptureStderr();
    const auto backend = LoadWindowBackend(module, BuiltWindowModuleSeal(), BackendOptions{}, speaker, clock);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(backend->headless());
    // Exactly one line is written: the path, the problem and "running headless".
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_THAT(said, ::testing::HasSubstr(module.string()));
    EXPECT_THAT(said, ::testing::HasSubstr(c.problem));
    EXPECT_THAT(said, ::testing::HasSubstr("running headless"));
  }
}

TEST(WindowModule, LivesBesideTheRunningProgram) {
  // /proc/self/exe resolves to the running test program on Linux, and the module is expected in
  // that program's folder.
  EXPECT_EQ(WindowModulePath(), fs::read_symlink("/proc/self/exe").parent_path() / "talvanor-sdl.so");
}

}  // namespace
}  // namespace talvanor
