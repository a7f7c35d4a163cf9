// Programs that are not the game's own: found as executable files and run as
// child processes, never through a shell.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvanor {

class Machine;

// The executable file a command word names: in the machine's directory first,
// then beside the running executable; names match without regard to case, and
// "QUORN.EXE" also finds "quorn". Never the running executable itself.
std::optional<std::filesystem::path> FindExecutable(const Machine& machine, std::string_view word);

// Runs `program` with `args` in the machine's directory and waits for it,
// keeping the window alive. Gives its exit status (128 + signal when killed).
int SpawnAndWait(Machine& machine, const std::filesystem::path& program,
                 const std::vector<std::string>& args);

// Splits a command tail on blanks.
std::vector<std::string> SplitWords(std::string_view text);

}  // namespace talvanor
