#include "designer/army_storage.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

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

std::optional<std::string> SaveArmyFile(const DosFiles& files, std::string_view name, const ArmyFile& army) {
  const std::filesystem::path target = files.Resolve(name);
  // A name the directory listing of armies never shows.
  const std::filesystem::path temporary = target.parent_path() / (target.filename().string() + ".new");
  const std::vector<uint8_t> bytes = army.ToBytes();
  errno = 0;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return SystemReason(errno);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (out) out.close();
    if (!out) {
      const std::string reason = SystemReason(errno);
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return reason;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return error.message();
  }
  return std::nullopt;
}

}  // namespace talvanor
