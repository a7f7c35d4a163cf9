#include "guide/manual.h"

#include <algorithm>
#include <sstream>
#include <system_error>

#include "platform/bounded_file.h"

namespace talvanor {

int Manual::ChapterOf(int line) const {
  const auto after = std::upper_bound(chapter_starts.begin(), chapter_starts.end(), line);
  return std::max(0, static_cast<int>(after - chapter_starts.begin()) - 1);
}

std::vector<std::string> WrapLine(std::string_view line, size_t width) {
  std::string text;
  for (char c : line) {
    if (c == '\t') {
      text.append(8 - text.size() % 8, ' ');
    } else if (c != '\r') {
      text += c;
    }
  }
  // The pieces are cut from a moving start, and each cut looks back at most
  // one width, so a line of any length takes time in proportion to it.
  std::vector<std::string> pieces;
  const std::string_view all = text;
  size_t start = 0;
  while (all.size() - start > width) {
    const std::string_view window = all.substr(start, width + 1);
    size_t cut = window.rfind(' ', width);
    if (cut == std::string_view::npos || cut == 0) cut = width;
    pieces.emplace_back(window.substr(0, cut));
    const size_t next = all.find_first_not_of(' ', start + cut);
    start = next == std::string_view::npos ? all.size() : next;
  }
  pieces.emplace_back(all.substr(start));
  return pieces;
}

std::optional<Manual> LoadManual(const std::filesystem::path& folder, size_t width) {
  std::error_code error;
  std::vector<std::filesystem::path> pages;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    // Whatever else is named as a page (a pipe, a device, a broken link) is
    // taken as one, so that the reader sees why it cannot be read.
    std::error_code kind_error;
    if (entry.path().extension() == ".txt" && !entry.is_directory(kind_error)) pages.push_back(entry.path());
  }
  if (error || pages.empty()) return std::nullopt;
  std::sort(pages.begin(), pages.end());

  Manual manual;
  for (const auto& page : pages) {
    std::string text;
    try {
      text = ReadBoundedFile(page, kMaxPageBytes, "a page");
    } catch (const FileRefused& refused) {
      text = refused.what();  // the reader sees why the page is not there
    }
    std::istringstream in(text);
    manual.chapter_starts.push_back(static_cast<int>(manual.lines.size()));
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
      if (first) manual.titles.push_back(WrapLine(line, width).front());
      first = false;
      for (auto& piece : WrapLine(line, width)) manual.lines.push_back(std::move(piece));
    }
    if (first) manual.titles.push_back(page.stem().string());
    // A blank line keeps a page apart from the next one.
    if (manual.lines.empty() || !manual.lines.back().empty()) manual.lines.emplace_back();
  }
  return manual;
}

}  // namespace talvanor
