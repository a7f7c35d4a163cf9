/*
 * Builds the tile pictures by loading the game's sprites on a test machine for the game folder.
 * Each tile is drawn in turn at the top left of that machine's screen, and its 10 by 10 pixels are
 * read back. Tiles are kept by number in a map, and Pixels falls back to a tile filled with
 * kBeneathColour for any number that is not there, such as kBeneathTile. DrawField uses Pixels to
 * lay out every cell of the field, painting the outer ring of a framed cell in kFrameColour.
 */
#include "wartool/replay/field_tiles.h"

#include "platform/machine.h"
#include "platform/types.h"
#include "screenkit/pictures.h"
#include "wartool/armies/army_inputs.h"

namespace talvanor::wartool {

FieldTiles FieldTiles::FromGameFolder(const std::filesystem::path& game_dir) {
  const auto machine = Machine::ForTest(game_dir);
  Sprites sprites;
  try {
    LoadSprites(*machine, sprites);
  } catch (const DosError& e) {
    // Names the file the loader failed on, inside the game folder.
    throw InputError((game_dir / e.file()).string() + ": " + e.what() + " (the game's pictures are read from the folder wartool is in)");
  }
  FieldTiles tiles;
  tiles.beneath_.fill(kBeneathColour);
  std::vector<int> numbers = {kEmptyTile};
  for (int n = 1; n <= 18; ++n) numbers.push_back(n);
  for (int n = 51; n <= 68; ++n) numbers.push_back(n);
  numbers.push_back(kHitFlashTile);
  numbers.push_back(kWreckTile);
  Screen& screen = machine->screen;
  for (int n : numbers) {
    // On an empty cell, as in the field, in case a picture is smaller than a cell.
    screen.DrawBox(At(0, 0), At(kCellPixels - 1, kCellPixels - 1), kEmptyColour, true);
    try {
      if (n != kEmptyTile) screen.PutImage(At(0, 0), sprites.slot(n), PutAction::kCopy);
    } catch (const DosError& e) {
      // 1000 + n with its first digit dropped gives three digits, so tile 7 names grf007.grf and
      // the wreck mark 104 names grf104.grf.
      throw InputError((game_dir / ("grf" + std::to_string(1000 + n).substr(1) + ".grf")).string() + ": " + e.what());
    }
    // operator[] creates the entry. The empty tile is the box alone, with no sprite drawn on it.
    TilePixels& pixels = tiles.tiles_[n];
    for (int y = 0; y < kCellPixels; ++y) {
      for (int x = 0; x < kCellPixels; ++x) pixels[y * kCellPixels + x] = screen.Pixel(x, y);
    }
  }
  return tiles;
}

const TilePixels& FieldTiles::Pixels(int tile) const {
  const auto found = tiles_.find(tile);
  // An unknown tile number shows the picture beneath, every pixel kBeneathColour.
  return found == tiles_.end() ? beneath_ : found->second;
}

std::vector<uint8_t> DrawField(const FieldTiles& tiles, const std::array<CellLook, kFieldCells>& looks) {
  std::vector<uint8_t> field(static_cast<size_t>(kFieldPixels) * kFieldPixels);
  for (int cell = 0; cell < kFieldCells; ++cell) {
    const int left = (cell % kFieldSize) * kCellPixels;
    const int top = (cell / kFieldSize) * kCellPixels;
    const TilePixels& pixels = tiles.Pixels(looks[cell].tile);
    for (int y = 0; y < kCellPixels; ++y) {
      for (int x = 0; x < kCellPixels; ++x) {
        // A framed cell's outer ring of pixels takes the frame colour over the sprite, and the
        // inner 8 by 8 keeps the tile.
        const bool edge = x == 0 || y == 0 || x == kCellPixels - 1 || y == kCellPixels - 1;
        field[(top + y) * kFieldPixels + left + x] =
            looks[cell].framed && edge ? kFrameColour : pixels[y * kCellPixels + x];
      }
    }
  }
  return field;
}

}  // namespace talvanor::wartool
