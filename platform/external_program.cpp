/*
 * Runs outside programs as child processes. FindExecutable turns a command word into an executable
 * file, looking in the machine's directory and then beside the running executable, matching
 * without regard to case and skipping the running executable itself. StartChild builds argv and,
 * when changes are given, an environment from ChangedEnvironment, then calls posix_spawn with a
 * change of working folder and no shell. SpawnAndWait polls the child every 10 ms while servicing
 * the machine.
 */
#include "platform/external_program.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/ascii.h"
#include "platform/machine.h"

extern char** environ;

namespace talvanor {
namespace {

namespace fs = std::filesystem;

bool IsExecutableFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

// A file of `directory` whose name is `name` without regard to case.
std::optional<fs::path> FindInDirectory(const fs::path& directory, std::string_view name) {
  std::error_code ec;
  // The exact name is tried before the directory is listed; a directory that cannot be listed
  // gives no match.
  if (IsExecutableFile(directory / name)) return directory / name;
  const std::string wanted = AsciiLower(name);
  for (const auto& entry : fs::directory_iterator(directory, ec))
    if (AsciiLower(entry.path().filename().string()) == wanted && IsExecutableFile(entry.path()))
      return entry.path();
  return std::nullopt;
}

fs::path RunningExecutable() {
  std::error_code ec;
  // Empty on failure, and then only the machine's directory is searched.
  return fs::read_symlink("/proc/self/exe", ec);
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    // Runs of blanks or tabs, leading and trailing ones included, make no empty words: " a\tb "
    // gives "a" and "b".
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

std::optional<fs::path> FindExecutable(const Machine& machine, std::string_view word) {
  // A command word is a file name of its directory, never a path elsewhere.
  if (word.empty() || word.find('/') != std::string_view::npos || word == "." || word == "..")
    return std::nullopt;
  std::vector<std::string> names{std::string(word)};
  const fs::path as_path(word);
  // The name without its last extension, tried after the full name: "QUORN.EXE" also tries
  // "QUORN".
  if (as_path.has_extension()) names.push_back(as_path.stem().string());

  const fs::path self = RunningExecutable();
  std::vector<fs::path> directories{machine.files.directory()};
  if (!self.empty()) directories.push_back(self.parent_path());
  for (const fs::path& directory : directories) {
    for (const std::string& name : names) {
      const auto found = FindInDirectory(directory, name);
      std::error_code ec;
      // A comparison that fails, as with an empty self, counts as a different file. Directories
      // form the outer loop, so a stem match in the machine's directory beats an exact match
      // beside the executable.
      if (found && !(fs::equivalent(*found, self, ec) && !ec)) return found;
    }
  }
  return std::nullopt;
}

std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes) {
  const auto name_of = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry = *e;
    // Every entry whose name a change mentions is dropped, whether the change sets or removes it;
    // then only changes with '=' are added. {"TERM=dumb", "HOME"} replaces TERM and removes HOME.
    const bool changed = std::any_of(changes.begin(), changes.end(),
                                     [&](const std::string& change) { return name_of(change) == name_of(entry); });
    if (!changed) environment.emplace_back(entry);
  }
  for (const std::string& change : changes) {
    if (change.find('=') != std::string::npos) environment.push_back(change);
  }
  return environment;
}

int StartChild(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder,
               const std::vector<std::string>& environment, int& error) {
  // argv_text owns the strings argv points into, so it must outlive the posix_spawn call.
  std::vector<std::string> argv_text{program.string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text;
  std::vector<char*> envp;
  if (!environment.empty()) {
    env_text = ChangedEnvironment(environment);
    for (std::string& entry : env_text) envp.push_back(entry.data());
    envp.push_back(nullptr);
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child enters the folder before its program starts; this process's own working folder stays
  // as it is.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  // posix_spawn returns the error number itself rather than setting errno.
  error = posix_spawn(&pid, argv_text[0].c_str(), &actions, nullptr, argv.data(), envp.empty() ? environ : envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : 0;
}

int ChildExitStatus(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  // Killed by signal 15 gives 143; a report that is neither an exit nor a signal gives 128.
  return 128 + (WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0);
}

int WaitForChild(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return ChildExitStatus(status);
}

int SpawnAndWait(Machine& machine, const fs::path& program, const std::vector<std::string>& args,
                 const ChildPlace& place) {
  const fs::path& folder = place.folder.empty() ? machine.files.directory() : place.folder;
  int error = 0;
  const pid_t pid = StartChild(program, args, folder, place.environment, error);
  // 127, as a shell gives for a command it cannot run.
  if (pid == 0) return 127;
  // The program may change the directory behind this one's back.
  machine.files.ForgetListing();

  // The child has its own window or none; ours keeps answering meanwhile.
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return ChildExitStatus(status);
    // EINTR only means trying again on the next turn.
    if (done < 0 && errno != EINTR) return 127;
    try {
      machine.Service();
    } catch (...) {
      kill(pid, SIGTERM);
      waitpid(pid, &status, 0);
      throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace talvanor
