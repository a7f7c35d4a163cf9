#include "tournament/quorn/text_file.h"

#include "platform/files.h"

namespace talvanor::quorn {

namespace {
constexpr int kFile = 1;
}  // namespace

std::vector<std::string> ReadLines(DosFiles& files, const std::string& name) {
  std::vector<std::string> lines;
  if (!files.Exists(name)) return lines;
  files.OpenForReading(name, kFile);
  while (!files.AtEnd(kFile)) lines.push_back(files.ReadLine(kFile));
  files.Close(kFile);
  return lines;
}

void WriteLines(DosFiles& files, const std::string& name, const std::vector<std::string>& lines) {
  files.OpenForWriting(name, kFile);
  for (const auto& line : lines) files.WriteText(kFile, line);
  files.Close(kFile);
}

}  // namespace talvanor::quorn
