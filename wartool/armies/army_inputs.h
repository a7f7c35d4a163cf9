// What the analysis commands read and write: army files given one by one or
// as folders, and result files written whole.
#pragma once

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "battle/rules/army_file.h"
#include "platform/files.h"
#include "battle/rules/battle_state.h"
#include "wartool/tool_errors.h"

namespace talvanor::wartool {

struct LoadedArmy {
  std::string path;  // where it was found (as given when that was in the working folder)
  std::string name;  // the file name
  ArmyFile army;
};

// Reads an army file (a plain file of at most the army file's length); throws
// InputError naming the file and the problem. A file shorter than an army file
// is refused, or taken with its missing fields as 0 and blanks when `notes`
// is given, where a note says so.
LoadedArmy LoadArmy(const std::string& path, std::ostream* notes = nullptr);

// The whole of a text file the commands read (a layout, a partial ranking);
// throws InputError naming the file and the problem.
std::string ReadTextFile(const std::filesystem::path& path, std::string_view kind);

// Each argument an army file or a folder of them (every *.war in it, by name).
// Throws InputError for a bad file, a folder without armies or an army given twice.
std::vector<LoadedArmy> LoadArmies(const std::vector<std::string>& inputs);

// An output file (none when `path` is empty) must go into an existing folder
// that can be written, and be a file or not there yet; a pipe or /dev/null is
// taken too. Checked before any work, when the temporary files that killed
// writers left in that folder are removed. Throws InputError.
void CheckOutputFile(const std::string& path, const char* option);

// An output file of a command and the option that names it ("--out").
struct OutputFile {
  std::string path;  // none when empty
  const char* option;
};

// Every output checked as CheckOutputFile does, and none of them the same file
// as an input or as another output, also through links or another name for
// it: nothing the command reads or writes is lost to another of its writes.
// Throws InputError.
void CheckOutputFiles(const std::vector<OutputFile>& outputs, const std::vector<std::string>& inputs);

// Writes through a temporary file renamed over the target, so that a failed
// write never leaves half a file; into a pipe or /dev/null the bytes go
// straight, and a pipe no one reads is refused at once. Throws OutputError.
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes, Flush flush = Flush::kToDisk);

// The author's name without its padding blanks.
std::string TrimmedAuthor(const ArmyFile& army);

// The hash of the 800 cell codes: what decides an army's battles.
inline uint64_t CellsHash(const ArmyFile& army) { return talvanor::CellsHash(army.cells); }

}  // namespace talvanor::wartool
