// An army's layout as the designer shows it: the half-field, home row at
// the top, each piece drawn by its sprite from the game folder (coloured
// squares when the sprites cannot be read), as a PNG in the game's palette.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "battle/rules/army_file.h"
#include "platform/machine.h"
#include "screenkit/pictures.h"

namespace talvanor::wartool {

class ArmyPainter {
 public:
  // `game_dir`: the folder of the game's pictures, read once.
  explicit ArmyPainter(const std::filesystem::path& game_dir);
  ~ArmyPainter();

  // The PNG file's bytes.
  std::string Png(const ArmyFile& army);

 private:
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Sprites> sprites_;  // null when they cannot be read
};

}  // namespace talvanor::wartool
