// Where the programs find files. A path the player names keeps its case (the
// folders of a Linux path are case-sensitive); only the file's own name is
// looked up inside its folder without regard to case, the DOS way. The files
// the game ships (pictures, the guide, the benchmark suites) are found beside
// the executable when the working folder lacks them, so that the programs run
// from any folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvanor {

class DosFiles;

// The folder of the running executable (the game folder); empty when unknown.
std::filesystem::path ExecutableFolder();

// The entry `name` of `folder`: the exact name, else the first name (sorted)
// that matches it without regard to case. Nullopt when neither is there.
std::optional<std::filesystem::path> FindInFolder(const std::filesystem::path& folder, std::string_view name);

// The outcome of a search: the file (or folder) found, and every place that
// was looked at, in order.
struct FoundFile {
  std::optional<std::filesystem::path> path;
  std::vector<std::filesystem::path> looked_at;
  // "looked at /home/ann/x.war and /opt/game/x.war".
  std::string LookedAt() const;
};

// The file or folder `named` as the player gave it: relative to each of
// `bases` in turn (an absolute path only as it is). Its last part is matched
// without regard to case; the folders leading to it keep their case.
FoundFile FindNamed(const std::filesystem::path& named, const std::vector<std::filesystem::path>& bases);

// A file the game ships (a picture), by its DOS name: the working folder's
// own when it has one (DOS kept them there), else the one in `game_folder`
// (none when empty). In neither: DosError "File not found" saying where it looked.
std::filesystem::path FindGameFile(const DosFiles& files, const std::filesystem::path& game_folder,
                                   std::string_view name);

// The working folder, then the executable's folder when it is another one.
std::vector<std::filesystem::path> WorkingThenGameFolder();

}  // namespace talvanor
