#include "designer/army_storage.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/types.h"

namespace talvanor {
namespace {

std::string SystemReason(int error_number) {
  return error_number != 0 ? std::strerror(error_number) : "write error";
}

}  // namespace

LoadedArmy LoadArmyFile(const DosFiles& files, std::string_view name) {
  std::ifstream in(files.Resolve(name), std::ios::binary);
  if (!in) return {std::nullopt, SystemReason(errno)};
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {std::nullopt, SystemReason(errno)};
  return {ArmyFile::FromBytes(bytes), ""};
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
