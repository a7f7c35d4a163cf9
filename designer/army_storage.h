// Reading and writing whole army files for the designer. A save never leaves a
// half-written army behind: the bytes go to a temporary file in the same
// directory, which then replaces the old file in one rename.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "battle/rules/army_file.h"
#include "platform/files.h"

namespace talvanor {

// The army file `name` of the directory, or the system's reason why it
// cannot be read.
struct LoadedArmy {
  std::optional<ArmyFile> army;
  std::string error;
};
LoadedArmy LoadArmyFile(const DosFiles& files, std::string_view name);

// Writes `army` (fields over its designer bytes) as `name`. With
// `keep_file_record` (the army saved into the file it was opened from), the
// record is the one in the file at the moment of saving, read and rewritten
// under the file's lock, so that battles fought meanwhile are kept. Gives the
// system's reason on failure, after which the old file is untouched and no
// temporary file is left; std::nullopt on success.
std::optional<std::string> SaveArmyFile(DosFiles& files, std::string_view name, const ArmyFile& army,
                                        bool keep_file_record = false);

}  // namespace talvanor
