/*
 * Loads and saves whole army files through DosFiles. Refusals and errors from the file layer come
 * back as a message string instead of an exception, and a save can carry over the win and loss
 * record already on disk.
 */
#include "designer/army_storage.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/bounded_file.h"
#include "platform/types.h"

namespace talvanor {

LoadedArmy LoadArmyFile(const DosFiles& files, std::string_view name) {
  try {
    const std::string bytes = ReadBoundedFile(files.Resolve(name), kMaxArmyFileBytes, "an army file");
    // A successful read comes with an empty error string, so callers test the optional, not the
    // string.
    return {ArmyFile::FromBytes({bytes.begin(), bytes.end()}), ""};
  } catch (const FileRefused& refused) {
    return {std::nullopt, refused.problem()};
  }
}

std::optional<std::string> SaveArmyFile(DosFiles& files, std::string_view name, const ArmyFile& army,
                                        bool keep_file_record) {
  try {
    files.ReplaceHeld(name, kMaxArmyFileBytes, [&](const std::string& current) {
      ArmyFile saved = army;
      // When the file holds no bytes yet, there is no record to carry over and the army's own wins
      // and losses are written.
      if (keep_file_record && !current.empty()) {
        // Battles fought since the army was opened stay in its record.
        const ArmyFile now = ArmyFile::FromBytes({current.begin(), current.end()});
        saved.wins = now.wins;
        saved.losses = now.losses;
      }
      const std::vector<uint8_t> bytes = saved.ToBytes();
      return std::string(bytes.begin(), bytes.end());
    });
  } catch (const DosError& error) {
    return error.what();
  }
  return std::nullopt;
}

}  // namespace talvanor
