// Where the --json, --csv and --matrix results of every command go: a file,
// or standard output for "-" (which then carries only that result, in place
// of the text report).
#pragma once

#include <initializer_list>
#include <string>

#include "wartool/commands/commands.h"

namespace talvanor::wartool {

inline constexpr char kStandardOutput[] = "-";

// Checked before any work (see CheckOutputFile); "-" always passes.
void CheckResultFile(const std::string& path, const char* option);

// At most one result can take standard output; throws InputError otherwise.
void CheckOneOnStandardOutput(std::initializer_list<const std::string*> paths);

// Writes `text` to the file `path` (whole, or nothing) or to standard output
// for "-"; nothing for an empty path.
void WriteResult(const std::string& path, const std::string& text, Console& console);

// True when one of `paths` is "-": the text report makes way.
bool ResultOnStandardOutput(std::initializer_list<const std::string*> paths);

}  // namespace talvanor::wartool
