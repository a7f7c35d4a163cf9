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
    return {ArmyFile::FromBytes({bytes.begin(), bytes.end()}), ""};
  } catch (const FileRefused& refused) {
    return {std::nullopt, refused.problem()};
  }
}

std::optional<std::string> SaveArmyFile(DosFiles& files, std::string_view name, const ArmyFile& army) {
  const std::vector<uint8_t> bytes = army.ToBytes();
  try {
    files.Replace(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const DosError& error) {
    return error.what();
  }
  return std::nullopt;
}

}  // namespace talvanor
