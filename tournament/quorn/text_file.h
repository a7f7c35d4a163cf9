// quorn's files are small text files read and written whole, so that a file
// is never left half written (the new file replaces the old one on closing).
#pragma once

#include <string>
#include <vector>

namespace talvanor {
class DosFiles;
}

namespace talvanor::quorn {

// The lines of a text file; none when it does not exist. Anything else of
// that name but a plain file of a text file's size ends the program, naming
// the file and what it is.
std::vector<std::string> ReadLines(DosFiles& files, const std::string& name);
void WriteLines(DosFiles& files, const std::string& name, const std::vector<std::string>& lines);

}  // namespace talvanor::quorn
