// An army's layout as the designer shows it: the half-field, home row at
// the top, each piece drawn by its sprite from the game folder (coloured
// squares when the sprites cannot be read), as a PNG in the game's palette.
#pragma once

#include <filesystem>
#include <string>

#include "battle/rules/army_file.h"

namespace talvanor::wartool {

// The PNG file's bytes. `game_dir`: the folder of the game's pictures.
std::string ArmyPicturePng(const ArmyFile& army, const std::filesystem::path& game_dir);

}  // namespace talvanor::wartool
