// Every command given something that is not a file it can read: refused at
// once with the file named, nothing written, nothing read whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/wartool/command_fixture.h"

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;

struct Hostile {
  const char* shown;
  std::function<void(const fs::path&)> make;
  const char* problem;
};

const Hostile kHostile[] = {
    {"pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }, "is a pipe"},
    {"folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder"},
    {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "is a device"},
    {"link to /dev/urandom", [](const fs::path& p) { fs::create_symlink("/dev/urandom", p); }, "is a device"},
    {"a gigabyte", [](const fs::path& p) {
       std::ofstream(p).close();
       fs::resize_file(p, uint64_t{1} << 30);
     },
     "1073741824 bytes, more than"},
};

const std::vector<std::vector<std::string>> kCommands = {
    {"show", "@x.war"},
    {"reset", "@x.war"},
    {"odds", "@x.war", "@a.war", "--sample", "1"},
    {"rank", "@x.war", "@a.war", "--sample", "1"},
    {"bench", "@x.war", "@suite", "--sample", "1"},
    {"merge", "@x.war"},
    {"make", "@x.war", "@made.war"},
};

class HostileFileTest : public testing::CommandFixture {};

TEST_F(HostileFileTest, EveryCommandRefusesIt) {
  WriteArmy("a.war", ArmyFile{});
  fs::create_directory(dir.path() / "suite");
  WriteArmy("suite/s.war", ArmyFile{});
  for (const Hostile& h : kHostile) {
    const fs::path x = dir.path() / "x.war";
    h.make(x);
    for (const auto& command : kCommands) {
      const std::string shown = std::string(h.shown) + " / " + command[0];
      // A folder is a folder of armies to rank.
      const bool folder_of_armies = command[0] == "rank" && std::string(h.shown) == "folder";
      ExpectRefused(command, Path("x.war") + ": " + (folder_of_armies ? "no army files" : h.problem), shown,
                    {"made.war"});
    }
    if (fs::is_regular_file(x)) {
      EXPECT_EQ(fs::file_size(x), uint64_t{1} << 30) << h.shown << ": rewritten";
    }
    fs::remove(x);
  }
}

}  // namespace
}  // namespace talvanor::wartool
