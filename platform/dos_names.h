// DOS file names on a Linux directory: case, 8.3 names, wildcards and the
// short aliases under which long or odd names are listed.
#pragma once

#include <filesystem>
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

// The plain files of a directory, sorted; hidden Linux files are not DOS files.
std::vector<std::string> FileNames(const std::filesystem::path& directory);
// (listed name, real name) for every file: its own name in capitals when that
// is a short name not taken yet, otherwise an alias NAME~k.EXT.
std::vector<std::pair<std::string, std::string>> ListedNames(const std::filesystem::path& directory);

// A name without its trailing blanks (the chooser's 12-character entries carry them).
std::string_view TrimName(std::string_view name);
// Files live in the current directory only: no separators, no "..".
bool AcceptableName(std::string_view name);

}  // namespace talvanor::dos_names
