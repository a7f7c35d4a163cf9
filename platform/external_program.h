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

// Where a child program runs: its working folder (the machine's directory
// when empty), and changes to the environment it inherits: "NAME=VALUE" sets
// a variable, a bare "NAME" takes it out.
struct ChildPlace {
  std::filesystem::path folder;
  std::vector<std::string> environment;
};

// Starts `program` with `args` as a child process in `place`, without a
// shell. Gives its process id, or 0 with `error` set to the reason.
int StartChild(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& folder, const std::vector<std::string>& environment, int& error);
// A child's exit status from waitpid's report: 128 + signal when killed.
int ChildExitStatus(int wait_status);
// Waits for a child started by StartChild and gives its exit status.
int WaitForChild(int pid);

// Runs `program` with `args` and waits for it, keeping the window alive.
// Gives its exit status (128 + signal when killed), 127 when it cannot start.
int SpawnAndWait(Machine& machine, const std::filesystem::path& program, const std::vector<std::string>& args,
                 const ChildPlace& place = {});

// This process's environment with `changes` made as ChildPlace describes.
std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes);

// Splits a command tail on blanks.
std::vector<std::string> SplitWords(std::string_view text);

}  // namespace talvanor
