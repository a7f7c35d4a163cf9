// A scratch folder to run wartool commands in, as a player types them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "battle/rules/army_file.h"
#include "tests/support/test_support.h"
#include "wartool/wartool.h"

namespace talvanor::wartool::testing {

class CommandFixture : public ::testing::Test {
 protected:
  void WriteArmy(const std::string& name, const ArmyFile& army) {
    const auto bytes = army.ToBytes();
    dir.Write(name, std::string(bytes.begin(), bytes.end()));
  }
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  // Runs wartool with the words; "@NAME" stands for a file in the scratch folder.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    for (std::string& a : args) {
      if (a.starts_with("@")) a = Path(a.substr(1));
    }
    return RunWartool(args, out, err);
  }
  // Runs the words and expects a refusal: status 2, one line on standard
  // error holding `message`, nothing on standard output, none of `unwritten`
  // in the scratch folder. `shown` names the case in failures.
  void ExpectRefused(const std::vector<std::string>& args, const std::string& message, const std::string& shown,
                     std::initializer_list<const char*> unwritten) {
    EXPECT_EQ(Run(args), 2) << shown;
    const std::string said = err.str();
    EXPECT_NE(said.find(message), std::string::npos) << shown << "-> " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << shown << "-> " << said;
    EXPECT_EQ(out.str(), "") << shown;
    for (const char* name : unwritten) EXPECT_FALSE(std::filesystem::exists(dir.path() / name)) << shown << "wrote " << name;
  }
  talvanor::testing::ScratchDir dir;
  std::ostringstream out, err;
};

}  // namespace talvanor::wartool::testing
