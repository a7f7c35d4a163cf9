// A scratch folder to run wartool commands in, as a player types them.
#pragma once

#include <gtest/gtest.h>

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
  talvanor::testing::ScratchDir dir;
  std::ostringstream out, err;
};

}  // namespace talvanor::wartool::testing
