/*
 * Finds a suite folder by name and reads every army file in it into a CoachSuite. Each failure
 * becomes a SuiteRefused carrying a full message and a capitalised screen text.
 */
#include "designer/coach_suite.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/bounded_file.h"
#include "platform/file_finder.h"

namespace talvanor {
namespace fs = std::filesystem;
namespace {

std::string ScreenName(const fs::path& path) { return AsciiUpper(path.filename().string()); }

}  // namespace

fs::path FindSuiteFolder(const std::string& named, const fs::path& working_folder, const fs::path& game_folder) {
  std::vector<fs::path> bases{working_folder};
  // The game folder is searched second, and only when it is set and differs from the working
  // folder.
  if (!game_folder.empty() && game_folder != working_folder) bases.push_back(game_folder);
  std::vector<fs::path> looked_at;
  // Each name is tried as given and then under suite/, so "hard" can find suite/hard. A match that
  // is not a directory is passed over.
  for (const fs::path& name : {fs::path(named), fs::path("suite") / named}) {
    FoundFile found = FindNamed(name, bases);
    std::error_code ec;
    if (found.path && fs::is_directory(*found.path, ec)) return *found.path;
    looked_at.insert(looked_at.end(), found.looked_at.begin(), found.looked_at.end());
    // For an absolute path the suite/ form is that same path, so the second search is skipped.
    if (name.is_absolute()) break;
  }
  FoundFile none{std::nullopt, looked_at};
  throw SuiteRefused(named + ": no such suite folder (" + none.LookedAt() + ")",
                     "NO SUITE FOLDER " + ScreenName(named) + " HERE OR IN THE GAME FOLDER");
}

CoachSuite LoadCoachSuite(const fs::path& folder) {
  // Sorted as whole paths, as wartool bench lists the members.
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    // The extension is compared in capitals, so .war, .WAR and mixed case all count.
    if (entry.is_regular_file(ec) && AsciiUpper(entry.path().extension().string()) == ".WAR") {
      files.push_back(entry.path().string());
    }
  }
  if (ec) {
    throw SuiteRefused(folder.string() + ": cannot read the folder: " + ec.message(),
                       "CANNOT READ THE SUITE FOLDER " + ScreenName(folder) + " - " + AsciiUpper(ec.message()));
  }
  if (files.empty()) {
    throw SuiteRefused(folder.string() + ": no army files (*.war) in this folder",
                       "NO ARMY FILES IN THE SUITE FOLDER " + ScreenName(folder));
  }
  // Sorting the full path strings fixes the shared order of names and armies.
  std::sort(files.begin(), files.end());

  CoachSuite suite{folder, {}, {}};
  for (const fs::path file : files) {
    std::string bytes;
    try {
      bytes = ReadBoundedFile(file, kMaxArmyFileBytes, "an army file");
    } catch (const FileRefused& refused) {
      throw SuiteRefused(refused.what(),
                         "CANNOT READ " + ScreenName(file) + " OF THE SUITE - " + AsciiUpper(refused.problem()));
    }
    // Files shorter than kArmyFileLength are refused. Longer ones pass, up to the
    // kMaxArmyFileBytes read limit.
    if (bytes.size() < static_cast<size_t>(kArmyFileLength)) {
      throw SuiteRefused(file.string() + ": not an army file (" + std::to_string(bytes.size()) +
                             " bytes, an army file has " + std::to_string(kArmyFileLength) + ")",
                         ScreenName(file) + " OF THE SUITE IS NOT AN ARMY FILE");
    }
    suite.names.push_back(file.filename().string());
    suite.armies.push_back(ArmyFile::FromBytes({bytes.begin(), bytes.end()}));
  }
  return suite;
}

}  // namespace talvanor
