/*
 * Brings army files in from the command line and checks where results will go. LoadArmy resolves a
 * name with FindInput and refuses folders, texts and short files before decoding. LoadArmies
 * expands each folder into its .war files and refuses any file reached twice. CheckOutputFile
 * tests an output path's folder without writing anything, and WriteWholeFile reports a failed
 * write as OutputError.
 */
#include "wartool/army_inputs.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/types.h"
#include "wartool/army_layout.h"
#include "wartool/named_files.h"

namespace talvanor::wartool {
namespace fs = std::filesystem;

LoadedArmy LoadArmy(const std::string& given) {
  const std::string path = FindInput(given);
  std::error_code ec;
  if (fs::is_directory(path, ec)) throw InputError(path + ": is a folder, not an army file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError(path + ": cannot read: " + std::strerror(errno));
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw InputError(path + ": cannot read: " + std::strerror(errno));
  // The text test comes before the length test so that a layout text gets the hint to build it
  // with wartool make rather than a byte count; a file longer than kArmyFileLength passes and goes
  // whole to FromBytes.
  if (IsText(bytes)) throw InputError(path + ": " + kTextNotArmy);
  if (bytes.size() < static_cast<size_t>(kArmyFileLength)) {
    throw InputError(path + ": not an army file (" + std::to_string(bytes.size()) + " bytes, an army file has " +
                     std::to_string(kArmyFileLength) + ")");
  }
  return {path, fs::path(path).filename().string(), ArmyFile::FromBytes(bytes)};
}

std::vector<LoadedArmy> LoadArmies(const std::vector<std::string>& inputs) {
  std::vector<std::string> files;
  for (const std::string& given : inputs) {
    const std::string input = FindInput(given);
    std::error_code ec;
    if (!fs::is_directory(input, ec)) {
      files.push_back(input);
      continue;
    }
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(input, ec)) {
      // The extension is compared upper-cased, so a.war, B.WAR and c.War all count; other files
      // and subfolders are passed over.
      if (entry.is_regular_file(ec) && AsciiUpper(entry.path().extension().string()) == ".WAR") {
        found.push_back(entry.path().string());
      }
    }
    if (ec) throw InputError(input + ": cannot read the folder: " + ec.message());
    if (found.empty()) throw InputError(input + ": no army files (*.war) in this folder");
    // directory_iterator gives no order, so the files are sorted to make a folder load in the same
    // order on every run.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  // Duplicates are found by weakly_canonical path, falling back to the path as found when that
  // fails: giving a folder and also one of its files, or a.war and ./a.war, stops with army given
  // twice.
  std::set<fs::path> seen;
  std::vector<LoadedArmy> armies;
  for (const std::string& file : files) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(file, ec);
    if (!seen.insert(ec ? fs::path(file) : canonical).second) throw InputError(file + ": army given twice");
    armies.push_back(LoadArmy(file));
  }
  return armies;
}

std::string ReadTextFile(const fs::path& path, const std::string& what) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) throw InputError(path.string() + ": is a folder, not " + what);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError(path.string() + ": cannot read: " + std::strerror(errno));
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw InputError(path.string() + ": cannot read: " + std::strerror(errno));
  return text;
}

void CheckOutputFile(const std::string& path, const char* option) {
  if (path.empty()) return;
  const fs::path p(path);
  // A bare name such as out.json has no parent, so the working folder is checked; the folder must
  // allow both writing and entering, which creating a file in it needs.
  const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    throw InputError(path + ": " + option + " names a file in a folder that does not exist");
  }
  if (fs::is_directory(p, ec)) throw InputError(path + ": " + option + " names a folder, not a file");
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    throw InputError(path + ": " + option + " names a file in a folder that cannot be written");
  }
}

void WriteWholeFile(const fs::path& path, const std::string& bytes, Flush flush) {
  try {
    ReplaceFile(path, bytes, flush);
  } catch (const DosError& error) {
    throw OutputError(path.string() + ": cannot write: " + error.what());
  }
}

std::string TrimmedAuthor(const ArmyFile& army) {
  std::string author = army.author;
  while (!author.empty() && (author.back() == ' ' || author.back() == '\0')) author.pop_back();
  return author;
}

}  // namespace talvanor::wartool
