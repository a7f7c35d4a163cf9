#include "tournament/quorn/text_file.h"

#include <filesystem>
#include <system_error>

#include "platform/bounded_file.h"
#include "platform/files.h"
#include "platform/types.h"

namespace talvanor::quorn {

namespace {
constexpr int kFile = 1;
constexpr char kEndOfFileMark = 0x1A;  // Ctrl-Z ends a DOS text file
}  // namespace

std::vector<std::string> ReadLines(DosFiles& files, const std::string& name) {
  std::vector<std::string> lines;
  // Only a name with nothing behind it is a file that is not there: a folder,
  // a pipe or a device of that name is refused below, never taken for none.
  std::error_code error;
  if (!files.Exists(name) && !std::filesystem::exists(std::filesystem::symlink_status(files.Resolve(name), error))) {
    return lines;
  }
  std::string text;
  try {
    text = ReadBoundedFile(files.Resolve(name), kMaxTextFileBytes, "a tournament file");
  } catch (const FileRefused& refused) {
    throw DosError(refused.what());
  }
  if (const size_t mark = text.find(kEndOfFileMark); mark != std::string::npos) text.resize(mark);
  // Lines end in CR LF, LF or a lone CR; the last one may have no end.
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end;
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

void WriteLines(DosFiles& files, const std::string& name, const std::vector<std::string>& lines) {
  files.OpenForWriting(name, kFile);
  for (const auto& line : lines) files.WriteText(kFile, line);
  files.Close(kFile);
}

}  // namespace talvanor::quorn
