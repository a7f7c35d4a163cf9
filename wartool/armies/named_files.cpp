/*
 * Turns the names on wartool's command line into paths by handing them to FindNamed with the
 * working folder and then the game folder as bases. A miss becomes an InputError that lists every
 * place looked at, and FindSuite also refuses a match that is not a folder.
 */
#include "wartool/armies/named_files.h"

#include <filesystem>

#include "platform/file_finder.h"
#include "wartool/armies/army_inputs.h"

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;

std::string SuitesHint() {
  const fs::path suites = ExecutableFolder() / "suite";
  return "the game's suites are the folders " + (suites / "standard").string() + " and " +
         (suites / "hard").string();
}

}  // namespace

std::string BattleProgram() {
  const std::vector<fs::path> bases = WorkingThenGameFolder();
  // A single base is taken to be the working folder alone, so the program is named relative to it;
  // otherwise the path is built under the last base.
  return bases.size() == 1 ? "./vostrel" : (bases.back() / "vostrel").string();
}

std::string FindInput(const std::string& named) {
  const FoundFile found = FindNamed(named, WorkingThenGameFolder());
  if (!found.path) throw InputError(named + ": not found (" + found.LookedAt() + ")");
  return found.path->string();
}

std::string FindSuite(const std::string& named) {
  const FoundFile found = FindNamed(named, WorkingThenGameFolder());
  if (!found.path) {
    throw InputError(named + ": no such suite (" + found.LookedAt() + "); a suite is a folder of army files, and " +
                     SuitesHint());
  }
  std::error_code ec;
  if (!fs::is_directory(*found.path, ec)) {
    throw InputError(named + ": is a file, but a suite is a folder of army files; " + SuitesHint());
  }
  return found.path->string();
}

}  // namespace talvanor::wartool
