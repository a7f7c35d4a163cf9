/*
 * Finds files by their DOS names on a case-sensitive disk. FindInFolder matches only the last name
 * without regard to case. FindNamed tries a player's path against each base folder in turn and
 * records every place it looked at. FindGameFile falls back from the working folder to the game
 * folder, and when both fail it throws a DosError carrying the LookedAt text.
 */
#include "platform/file_finder.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/dos_names.h"
#include "platform/files.h"
#include "platform/types.h"

namespace talvanor {

namespace fs = std::filesystem;

fs::path ExecutableFolder() {
  std::error_code ec;
  const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  // Empty when /proc/self/exe cannot be read.
  return ec ? fs::path() : executable.parent_path();
}

std::optional<fs::path> FindInFolder(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  const fs::path exact = folder / name;
  if (fs::exists(exact, ec)) return exact;
  std::vector<std::string> matches;
  // An empty folder is listed as the working folder, while the path given back stays relative.
  const fs::path listed = folder.empty() ? fs::path(".") : folder;
  for (fs::directory_iterator it(listed, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (dos_names::SameIgnoringCase(entry, name)) matches.push_back(entry);
  }
  if (matches.empty()) return std::nullopt;
  // The smallest in byte order, so "A.TXT" wins over "a.txt" whatever order the directory lists
  // them in.
  return folder / *std::min_element(matches.begin(), matches.end());
}

std::string FoundFile::LookedAt() const {
  std::string text = "looked at ";
  for (size_t i = 0; i < looked_at.size(); ++i) {
    // Three places read "a, b and c"; two read "a and b".
    if (i > 0) text += i + 1 == looked_at.size() ? " and " : ", ";
    text += looked_at[i].string();
  }
  return text;
}

FoundFile FindNamed(const fs::path& named, const std::vector<fs::path>& bases) {
  FoundFile found;
  // "suite/standard/" names the folder "standard".
  const fs::path trimmed = named.filename().empty() ? named.parent_path() : named;
  const std::string leaf = trimmed.filename().string();
  const bool plain_leaf = !leaf.empty() && leaf != "." && leaf != "..";
  for (const fs::path& base : bases) {
    // An absolute path replaces the base.
    const fs::path folder = base / trimmed.parent_path();
    std::error_code ec;
    // Every base is recorded, found or not, as an absolute normalised path.
    found.looked_at.push_back(fs::absolute(folder / leaf, ec).lexically_normal());
    // ".", ".." and an empty leaf are only checked for existence, not matched by case.
    if (plain_leaf) {
      found.path = FindInFolder(folder, leaf);
    } else if (fs::exists(folder / leaf, ec)) {
      found.path = folder / leaf;
    }
    // An absolute path gives the same folder for every base, so it is tried once.
    if (found.path || named.is_absolute()) break;
  }
  return found;
}

fs::path FindGameFile(const DosFiles& files, const fs::path& game_folder, std::string_view name) {
  std::error_code ec;
  // In these cases the working folder's own lookup decides, and no error is raised here.
  if (game_folder.empty() || files.Exists(name) || fs::equivalent(game_folder, files.directory(), ec)) {
    return files.Resolve(name);
  }
  const std::string trimmed(dos_names::TrimName(name));
  if (dos_names::AcceptableName(trimmed)) {
    if (std::optional<fs::path> found = FindInFolder(game_folder, trimmed)) return *found;
  }
  FoundFile missing;
  // Lowercase names, the same fallback Resolve uses for a name it cannot find.
  missing.looked_at = {files.directory() / AsciiLower(trimmed), game_folder / AsciiLower(trimmed)};
  throw DosError("File not found", trimmed, missing.LookedAt());
}

std::vector<fs::path> WorkingThenGameFolder() {
  std::vector<fs::path> bases = {fs::path()};
  std::error_code ec;
  const fs::path game = ExecutableFolder();
  // The executable's folder is left out when it is the working folder, so no folder is searched
  // twice.
  if (!game.empty() && !fs::equivalent(game, fs::current_path(ec), ec)) bases.push_back(game);
  return bases;
}

}  // namespace talvanor
