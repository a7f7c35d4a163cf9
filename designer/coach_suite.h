// The suite the coach scores an army against: a folder of army files, found
// the way the other programs find the game's files.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "battle/rules/army_file.h"

namespace talvanor {

inline constexpr const char* kStandardSuite = "standard";

// A suite that cannot be used. The message names the folder or file and the
// problem; the screen text says it in capitals with names but no folders,
// which the lettering cannot draw.
class SuiteRefused : public std::runtime_error {
 public:
  SuiteRefused(const std::string& message, std::string screen)
      : std::runtime_error(message), screen_(std::move(screen)) {}
  const std::string& screen() const { return screen_; }

 private:
  std::string screen_;
};

struct CoachSuite {
  std::filesystem::path folder;
  std::vector<std::string> names;  // the army files' names, sorted
  std::vector<ArmyFile> armies;    // in the same order
};

// The folder `named`: as given, from the working folder and then from the
// game folder, or one of the game's suites there ("hard" for suite/hard).
// Throws SuiteRefused saying where it looked.
std::filesystem::path FindSuiteFolder(const std::string& named, const std::filesystem::path& working_folder,
                                      const std::filesystem::path& game_folder);

// Every army file (*.war, in any case) of `folder`, by name. Throws
// SuiteRefused for a folder without army files or a file that is not one.
CoachSuite LoadCoachSuite(const std::filesystem::path& folder);

}  // namespace talvanor
