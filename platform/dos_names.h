// DOS file names on a Linux directory: case, 8.3 names, wildcards and the
// short aliases under which long or odd names are listed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvanor::dos_names {

bool SameIgnoringCase(std::string_view a, std::string_view b);

// NAME.EXT with 1-8 and 0-3 characters DOS allows.
bool IsShortName(std::string_view name);
// DOS wildcard match without regard to case: "*" any run, "?" any one character.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// The plain files of a directory (links to plain files too), sorted; hidden
// Linux files are not DOS files: their names go to `hidden` when given.
std::vector<std::string> FileNames(const std::filesystem::path& directory,
                                   std::vector<std::string>* hidden = nullptr);
// (listed name, real name) for every file of `names` (sorted): its own name
// in capitals when that is a short name not taken yet, otherwise an alias
// NAME~k.EXT.
std::vector<std::pair<std::string, std::string>> ListedNames(const std::vector<std::string>& names);

// The plain files of one directory as a program knows them: listed when first
// needed, then kept current by the program's own creations and deletions, so
// that looking a name up costs no system call. Forget makes the next use list
// the directory again (a program start, a program outside the game has run).
class DirectoryNames {
 public:
  explicit DirectoryNames(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // Sorted, as FileNames gives them.
  const std::vector<std::string>& names() const;
  // The hidden entries of the same listing (not kept current).
  const std::vector<std::string>& hidden_names() const;
  // The file whose name is `name`, else one whose name matches it without
  // regard to case: its real name.
  std::optional<std::string> Find(std::string_view name) const;
  bool Contains(std::string_view real_name) const;
  // The program made a plain file of this name, or removed one.
  void Added(std::string_view real_name);
  void Removed(std::string_view real_name);
  void Forget() {
    names_.reset();
    hidden_.clear();
  }
  // How often the directory was listed (for the tests).
  uint64_t listings() const { return listings_; }

 private:
  std::filesystem::path directory_;
  mutable std::optional<std::vector<std::string>> names_;
  mutable std::vector<std::string> hidden_;
  mutable uint64_t listings_ = 0;
};

// A name without its trailing blanks (the chooser's 12-character entries carry them).
std::string_view TrimName(std::string_view name);
// Files live in the current directory only: no separators, no "..".
bool AcceptableName(std::string_view name);

}  // namespace talvanor::dos_names
