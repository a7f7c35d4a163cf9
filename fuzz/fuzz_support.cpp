/*
 * Gives each fuzzing process one temporary directory, made on first use and removed when the
 * process exits. FreshDirectory empties it before each input, FreshMachine builds a test machine
 * on it that cannot start outside executables, and WriteFile and SplitInput turn one input into
 * its files.
 */
#include "fuzz/fuzz_support.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>

namespace talvanor::fuzz {

namespace fs = std::filesystem;

namespace {

// The process's own directory under the system's temporary directory,
// removed when the fuzzer exits.
struct ScratchDirectory {
  ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "talvanor-fuzz-XXXXXX").string();
    // Without the directory no input can run, so the fuzzer stops at once.
    if (!::mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

}  // namespace

const fs::path& ScratchPath() {
  // A function-local static is created on the first call and destroyed at process exit, and its
  // destructor removes the directory.
  static const ScratchDirectory directory;
  return directory.path;
}

const fs::path& FreshDirectory() {
  const fs::path& directory = ScratchPath();
  for (const auto& entry : fs::directory_iterator(directory)) fs::remove_all(entry.path());
  return directory;
}

std::unique_ptr<Machine> FreshMachine() {
  MachineOptions options;
  options.external_programs = false;
  return Machine::ForTest(FreshDirectory(), options);
}

void WriteFile(const fs::path& directory, const std::string& name, std::string_view bytes) {
  std::ofstream out(directory / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string_view> SplitInput(std::string_view data, size_t parts) {
  constexpr std::string_view kSeparator = "\n--\n";
  std::vector<std::string_view> pieces;
  // Stops one piece short of `parts`, so the last piece keeps the rest, later separators included.
  while (pieces.size() + 1 < parts) {
    const size_t at = data.find(kSeparator);
    if (at == std::string_view::npos) break;
    pieces.push_back(data.substr(0, at));
    data.remove_prefix(at + kSeparator.size());
  }
  pieces.push_back(data);
  // Missing pieces come back empty: with parts 3 and the input "a\n--\nb", the pieces are "a", "b"
  // and "".
  pieces.resize(parts);
  return pieces;
}

}  // namespace talvanor::fuzz
