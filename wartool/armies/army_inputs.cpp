#include "wartool/armies/army_inputs.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "platform/ascii.h"
#include "platform/bounded_file.h"
#include "platform/files.h"
#include "platform/types.h"
#include "wartool/armies/army_layout.h"
#include "wartool/armies/named_files.h"
#include "wartool/outputs/result_files.h"

namespace talvanor::wartool {
namespace fs = std::filesystem;

namespace {

std::string ReadInput(const std::string& path, size_t max_bytes, std::string_view kind) {
  try {
    return ReadBoundedFile(path, max_bytes, kind);
  } catch (const FileRefused& refused) {
    throw InputError(refused.what());
  }
}

}  // namespace

LoadedArmy LoadArmy(const std::string& given, std::ostream* notes) {
  const std::string path = FindInput(given);
  const std::string bytes = ReadInput(path, kMaxArmyFileBytes, "an army file");
  if (IsText(std::vector<uint8_t>(bytes.begin(), bytes.end()))) throw InputError(path + ": " + kTextNotArmy);
  if (bytes.size() < static_cast<size_t>(kArmyFileLength)) {
    if (!notes) {
      throw InputError(path + ": not an army file (" + std::to_string(bytes.size()) + " bytes, an army file has " +
                       std::to_string(kArmyFileLength) + ")");
    }
    *notes << "wartool: note: " << path << " has " << bytes.size() << " bytes, fewer than " << kArmyFileLength
           << "; the missing fields read as 0 and blanks\n";
  }
  return {path, fs::path(path).filename().string(), ArmyFile::FromBytes({bytes.begin(), bytes.end()})};
}

std::string ReadTextFile(const fs::path& path, std::string_view kind) {
  return ReadInput(path.string(), kMaxTextFileBytes, kind);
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
      if (entry.is_regular_file(ec) && AsciiUpper(entry.path().extension().string()) == ".WAR") {
        found.push_back(entry.path().string());
      }
    }
    if (ec) throw InputError(input + ": cannot read the folder: " + ec.message());
    if (found.empty()) throw InputError(input + ": no army files (*.war) in this folder");
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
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

namespace {

// An output a player points at a pipe (a process substitution, a fifo with a
// reader) or at the null device is written straight into it: it holds no
// file to lose. Everything else that is no plain file is refused, as a
// device or a folder is no place for a result.
bool IsStream(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  return S_ISFIFO(st.st_mode) || (S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3));
}

}  // namespace

void CheckOutputFile(const std::string& path, const char* option) {
  if (path.empty() || IsStream(path)) return;
  const fs::path p(path);
  const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    throw InputError(path + ": " + option + " names a file in a folder that does not exist");
  }
  if (fs::is_directory(p, ec)) throw InputError(path + ": " + option + " names a folder, not a file");
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    throw InputError(path + ": " + NotAPlainFile(st.st_mode) + ", no file for " + option +
                     " (of what is no file, only a pipe or /dev/null is written into)");
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    throw InputError(path + ": " + option + " names a file in a folder that cannot be written");
  }
  // What an earlier writer killed there left behind goes before this one writes.
  RemoveAbandonedTemporaryFiles(folder);
}

namespace {

// What makes two names one file: the device and number of a file that is
// there (links followed), otherwise the full name with the folder's links
// resolved.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  fs::path name;

  explicit FileIdentity(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
      exists = true;
      device = st.st_dev;
      inode = st.st_ino;
    }
    std::error_code ec;
    name = fs::weakly_canonical(fs::absolute(path, ec), ec);
  }
  bool operator==(const FileIdentity& other) const {
    if (exists != other.exists) return false;
    return exists ? device == other.device && inode == other.inode : name == other.name;
  }
};

}  // namespace

void CheckOutputFiles(const std::vector<OutputFile>& outputs, const std::vector<std::string>& inputs) {
  std::vector<FileIdentity> input_files;
  for (const std::string& input : inputs) input_files.emplace_back(input);
  std::vector<std::pair<FileIdentity, const OutputFile*>> output_files;
  for (const OutputFile& output : outputs) {
    if (output.path.empty() || output.path == kStandardOutput) continue;
    CheckOutputFile(output.path, output.option);
    if (IsStream(output.path)) continue;
    const FileIdentity file(output.path);
    for (size_t i = 0; i < inputs.size(); ++i) {
      if (file == input_files[i]) {
        throw InputError(output.path + ": " + output.option + " names the input " + inputs[i] +
                         ", which it would write over");
      }
    }
    for (const auto& [other_file, other] : output_files) {
      if (file == other_file) {
        throw InputError(output.path + ": " + output.option + " and " + other->option +
                         " name the same file; each output needs its own");
      }
    }
    output_files.emplace_back(file, &output);
  }
}

void WriteWholeFile(const fs::path& path, const std::string& bytes, Flush flush) {
  try {
    if (IsStream(path)) {
      WriteIntoStream(path, bytes);
    } else {
      ReplaceFile(path, bytes, flush);
    }
  } catch (const DosError& error) {
    // Only a file is replaced, and only a pipe with a reader written into:
    // a pipe no one reads, a device or a folder of that name is left to the player.
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
      throw OutputError(path.string() + ": " + NotAPlainFile(st.st_mode) + ", not written over; remove it");
    }
    throw OutputError(path.string() + ": cannot write: " + error.what());
  }
}

std::string TrimmedAuthor(const ArmyFile& army) {
  std::string author = army.author;
  while (!author.empty() && (author.back() == ' ' || author.back() == '\0')) author.pop_back();
  return author;
}

}  // namespace talvanor::wartool
