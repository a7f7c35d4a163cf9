// The one way every program reads a file whole: only a plain file (opened
// without waiting, so a pipe or a device never hangs the reader), and never
// more than the format it holds can need.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace talvanor {

// A file that cannot be read as asked; the message names the file and the
// problem ("x.war: a pipe or a device, not a file").
class FileRefused : public std::runtime_error {
 public:
  FileRefused(const std::filesystem::path& path, std::string problem)
      : std::runtime_error(path.string() + ": " + problem), problem_(std::move(problem)) {}
  // The problem alone, for a screen that names the file itself.
  const std::string& problem() const { return problem_; }

 private:
  std::string problem_;
};

// What a file that is not a plain one is, from its st_mode: "is a pipe".
std::string NotAPlainFile(unsigned mode);

// Caps for files whose format holds no fixed size: lists, pages, layouts.
inline constexpr size_t kMaxTextFileBytes = 64 << 20;
inline constexpr size_t kMaxPageBytes = 4 << 20;

// The whole of the file at `path` (a symbolic link is followed), which must be
// a plain file of at most `max_bytes` bytes; `kind` names what the file should
// be ("an army file"), for the message. Throws FileRefused.
std::string ReadBoundedFile(const std::filesystem::path& path, size_t max_bytes, std::string_view kind = "a file");

}  // namespace talvanor
