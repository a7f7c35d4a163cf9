// The player's guide: the text pages of the game folder's manual/ folder, read
// in the order of their file names and laid out as one run of screen lines.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvanor {

struct Manual {
  std::vector<std::string> lines;     // every line at most the screen's width
  std::vector<int> chapter_starts;    // index of each page's first line, ascending
  std::vector<std::string> titles;    // each page's first line

  // The page the line belongs to.
  int ChapterOf(int line) const;
};

// Splits a line at blanks so that no piece is longer than `width` (a word
// longer than that is cut); tabs become blanks up to the next multiple of 8.
std::vector<std::string> WrapLine(std::string_view line, size_t width);

// The *.txt pages of `folder`; std::nullopt when there is no such folder or no page in it.
std::optional<Manual> LoadManual(const std::filesystem::path& folder, size_t width);

}  // namespace talvanor
