// The files behind the entrants' names. An army file whose name is not a DOS
// name enters under its short alias (MYARMY~1.WAR), and an alias follows the
// directory: a file added later can take it over. The tournament keeps the
// file each alias stood for when it was set up (quorn.nam), so that it goes
// on fighting its own entrants.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace talvanor {
class DosFiles;
}

namespace talvanor::quorn {

inline constexpr const char* kEntrantsFile = "quorn.nam";

// Writes the file behind each of `armies` that entered under an alias.
void SaveEntrantFiles(DosFiles& files, const std::vector<std::string>& armies);

// While it lives, every alias of the tournament under way names the file it
// stood for at the set-up, for quorn and the battles it starts.
class EntrantFiles {
 public:
  explicit EntrantFiles(DosFiles& files);
  ~EntrantFiles();
  EntrantFiles(const EntrantFiles&) = delete;
  EntrantFiles& operator=(const EntrantFiles&) = delete;

 private:
  DosFiles& files_;
};

}  // namespace talvanor::quorn
