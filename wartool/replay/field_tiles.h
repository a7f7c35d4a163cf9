// The game's own pictures of the field's cells, as colour indices: each tile
// drawn once on a scratch game screen from the sprite files of the game
// folder, so the replay's pictures are pixel for pixel the battle program's.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "wartool/replay/battle_film.h"

namespace talvanor::wartool {

inline constexpr int kCellPixels = 10;
inline constexpr int kFieldPixels = kFieldSize * kCellPixels;  // 400 across and down
inline constexpr uint8_t kEmptyColour = 10;
inline constexpr uint8_t kFrameColour = 15;
inline constexpr uint8_t kBeneathColour = 0;

using TilePixels = std::array<uint8_t, kCellPixels * kCellPixels>;

class FieldTiles {
 public:
  // Reads the sprite files (grf*.grf) in `game_dir`; throws InputError naming
  // the picture that is missing or damaged.
  static FieldTiles FromGameFolder(const std::filesystem::path& game_dir);

  // The tiles in order: the empty cell, the pieces 1-18 and 51-68, the hit
  // flash and the wreck mark (not the battle picture beneath).
  const std::map<int, TilePixels>& tiles() const { return tiles_; }
  const TilePixels& Pixels(int tile) const;

 private:
  std::map<int, TilePixels> tiles_;
  TilePixels beneath_{};
};

// The 400 x 400 pixels of the field (cell (1, 1) at the top left) as the
// battle program draws `looks`, row-major colour indices.
std::vector<uint8_t> DrawField(const FieldTiles& tiles, const std::array<CellLook, kFieldCells>& looks);

}  // namespace talvanor::wartool
