#include "designer/lost_battle.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/ascii.h"
#include "platform/external_program.h"
#include "platform/file_finder.h"
#include "platform/files.h"
#include "platform/number_format.h"

namespace talvanor {
namespace fs = std::filesystem;
namespace {

// A folder of its own for one battle, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "talvanor-coach-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void WriteArmy(const fs::path& path, const ArmyFile& army) {
  const std::vector<uint8_t> bytes = army.ToBytes();
  ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), Flush::kNone);
}

// The battle program: in the working folder, as DOS would run it, else in
// the game folder. It may be this very executable under another name.
std::optional<fs::path> BattleProgram(const Machine& m) {
  for (const fs::path& folder : {m.files.directory(), m.game_folder}) {
    if (folder.empty()) continue;
    const std::optional<fs::path> found = FindInFolder(folder, "vostrel");
    if (found && access(found->c_str(), X_OK) == 0) return found;
  }
  return std::nullopt;
}

}  // namespace

std::string PlayLostBattle(Machine& m, const ArmyFile& army, const std::string& army_name, const LostBattle& battle) {
  const std::optional<fs::path> vostrel = BattleProgram(m);
  if (!vostrel) return "CANNOT PLAY - THE BATTLE PROGRAM VOSTREL IS NOT IN THE GAME FOLDER";
  ScratchFolder scratch;
  if (scratch.path().empty()) return "CANNOT PLAY - NO SCRATCH FOLDER: " + AsciiUpper(std::strerror(errno));

  // The battle program needs two files: a new army, or one named as its opponent, is given another name.
  std::string own = army_name.empty() ? "ARMY.WAR" : army_name;
  if (AsciiUpper(own) == AsciiUpper(battle.opponent_name)) own = "DESIGNED.WAR";
  const std::string& south = battle.army_south ? own : battle.opponent_name;
  const std::string& north = battle.army_south ? battle.opponent_name : own;
  try {
    WriteArmy(scratch.path() / own, army);
    WriteArmy(scratch.path() / battle.opponent_name, battle.opponent);
  } catch (const DosError& error) {
    return "CANNOT PLAY - " + AsciiUpper(error.what());
  }
  // The designer's own key script and screenshot are not the battle's.
  const ChildPlace place{scratch.path(), {"TALVANOR_SEED=" + battle.seed, "TALVANOR_KEYS", "TALVANOR_SCREENSHOT"}};
  const int status = SpawnAndWait(m, *vostrel, {south, north, CompactNumber(kLostBattleSpeed), "0", "1"}, place);
  const std::string played = AsciiUpper(south) + " SOUTH AGAINST " + AsciiUpper(north) + " NORTH   SEED " + battle.seed;
  if (status != 0) return "THE BATTLE PROGRAM ENDED WITH STATUS " + std::to_string(status) + " - " + played;
  return "PLAYED " + played;
}

}  // namespace talvanor
