// What the fuzz targets share: a private scratch directory that every input
// starts from empty, a headless test machine on it that can start no program
// outside the game, and the splitting of one input into several files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace talvanor::fuzz {

// The process's scratch directory, as it is.
const std::filesystem::path& ScratchPath();
// The process's scratch directory, emptied.
const std::filesystem::path& FreshDirectory();

// A headless machine with a virtual clock on FreshDirectory(); the command
// interpreter cannot spawn executables from it.
std::unique_ptr<Machine> FreshMachine();

void WriteFile(const std::filesystem::path& directory, const std::string& name, std::string_view bytes);

// The input split at every "\n--\n" into at most `parts` pieces (the last
// keeps the rest).
std::vector<std::string_view> SplitInput(std::string_view data, size_t parts);

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Runs `body`, taking every way a program can end (DosError, ProgramEnded,
// ProgramReplaced, KeyScriptEnded) as a normal ending.
template <typename Body>
void AsProgram(Body body) {
  try {
    body();
  } catch (const DosError&) {
  } catch (const ProgramEnded&) {
  } catch (const ProgramReplaced&) {
  } catch (const KeyScriptEnded&) {
  }
}

}  // namespace talvanor::fuzz
