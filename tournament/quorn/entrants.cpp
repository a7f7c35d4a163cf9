#include "tournament/quorn/entrants.h"

#include "platform/ascii.h"
#include "platform/files.h"
#include "tournament/quorn/text_file.h"

namespace talvanor::quorn {

void SaveEntrantFiles(DosFiles& files, const std::vector<std::string>& armies) {
  std::vector<std::string> lines;
  for (const std::string& army : armies) {
    const std::string file = files.Resolve(army).filename().string();
    // A name with a line end in it cannot be kept in a line: it stays with the listing.
    if (AsciiUpper(file) == army || file.find_first_of("\r\n") != std::string::npos) continue;
    lines.push_back(army + " " + file);
  }
  WriteLines(files, kEntrantsFile, lines);
}

EntrantFiles::EntrantFiles(DosFiles& files) : files_(files) {
  for (const std::string& line : ReadLines(files, kEntrantsFile)) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos || blank == 0 || blank + 1 == line.size()) continue;
    files.KeepAlias(line.substr(0, blank), line.substr(blank + 1));
  }
}

EntrantFiles::~EntrantFiles() { files_.ForgetKeptAliases(); }

}  // namespace talvanor::quorn
