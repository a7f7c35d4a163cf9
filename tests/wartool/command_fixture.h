// A scratch folder to run wartool commands in, as a player types them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "battle/rules/army_file.h"
#include "tests/support/test_support.h"
#include "wartool/scoring/shard_parts.h"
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
  // Writes `to`: the part file `from` with one battle of its pairing
  // `pairing` moved from its most common ending to another (a draw, or north
  // from a draw), the figures still adding up and the checksum made to fit:
  // only playing the pairing again shows the change.
  void WriteChangedPart(const std::string& from, size_t pairing, const std::string& to) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(dir.Read(from));
    nlohmann::ordered_json& endings = j["pairings"][pairing]["endings"];
    size_t most = 0;
    for (size_t e = 0; e < endings.size(); ++e) {
      if (endings[e][0] > endings[most][0]) most = e;
    }
    const size_t draw = EndingIndex(Ending::kDraw);
    const size_t other = most == draw ? EndingIndex(Ending::kNorth) : draw;
    const uint64_t moved = endings[most][1].get<uint64_t>() / endings[most][0].get<uint64_t>();
    ASSERT_GE(endings[most][0].get<int>(), 2);
    endings[most][0] = endings[most][0].get<int>() - 1;
    endings[most][1] = endings[most][1].get<uint64_t>() - moved;
    endings[other][0] = endings[other][0].get<int>() + 1;
    endings[other][1] = endings[other][1].get<uint64_t>() + moved;
    if (endings[other][2] == -1) endings[other][2] = 0;
    j["checksum"] = PartChecksum(j);
    dir.Write(to, j.dump(1));
  }
  talvanor::testing::ScratchDir dir;
  std::ostringstream out, err;
};

// The words after "wartool" of the first command in `said` that starts with
// `start` ("wartool bench "), as a merge prints one for a missing shard; empty
// when there is none.
inline std::vector<std::string> PrintedCommand(const std::string& said, const std::string& start) {
  const size_t at = said.find(start);
  if (at == std::string::npos) return {};
  std::istringstream words(said.substr(at, said.find('\n', at) - at));
  const std::vector<std::string> args{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
  return {args.begin() + 1, args.end()};
}

}  // namespace talvanor::wartool::testing
