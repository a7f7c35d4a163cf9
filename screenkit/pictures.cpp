/*
 * Loads the sprite images into a table indexed by three-digit file number and shows full-screen
 * pictures made of four quarter files. Piece maps a cell code straight to the slot of the same
 * number, so LoadSprites must run first or every lookup returns zero-filled pixels.
 * ShowQuadrantPicture loads all four quarters into temporary buffers before putting any of them,
 * and lets them go when it returns.
 */
#include "screenkit/pictures.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/image_file.h"

namespace talvanor {
namespace {

// The number is padded to three digits: 7 gives "grf007.grf", 101 gives "grf101.grf".
std::string SpriteFileName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "grf%03d.grf", number);
  return name;
}

}  // namespace

const SpriteImage* Sprites::Piece(float code) const {
  // Only exact whole codes have a sprite; NaN fails every comparison.
  if (!(code >= 1 && code <= 68) || std::floor(code) != code) return nullptr;
  const int n = static_cast<int>(code);
  // Codes 19 to 50 have no sprite, so 18 maps to slot 18 and 51 to slot 51.
  if (n > 18 && n < 51) return nullptr;
  return &images_[n];
}

void LoadSprites(Machine& m, Sprites& sprites) {
  // The six special images come first, then the pieces 1-18 and 51-68, which is 42 files in all.
  std::vector<int> order = {0, 100, 102, 103, 104, 101};
  for (int n = 1; n <= 18; ++n) order.push_back(n);
  for (int n = 51; n <= 68; ++n) order.push_back(n);
  for (int n : order) LoadImageFile(m.files, m.file_cache, SpriteFileName(n), sprites.slot(n), m.game_folder);
}

void ShowQuadrantPicture(Machine& m, std::string_view stem) {
  struct Quarter {
    const char* ending;
    float x, y;
  };
  static constexpr Quarter kQuarters[] = {{"01", 1, 1}, {"02", 320, 1}, {"03", 1, 240}, {"04", 320, 240}};
  // The four buffers live only while the picture is put: all loaded first, then put.
  std::vector<std::vector<uint16_t>> buffers(4, std::vector<uint16_t>(kQuadrantWords));
  for (int i = 0; i < 4; ++i) {
    LoadImageFile(m.files, m.file_cache, std::string(stem) + kQuarters[i].ending + ".grf", buffers[i],
                  m.game_folder);
  }
  for (int i = 0; i < 4; ++i) {
    // PutImage copies each quarter over the screen with its top-left corner at the quarter's x and
    // y.
    m.screen.PutImage(At(kQuarters[i].x, kQuarters[i].y), buffers[i], PutAction::kCopy);
  }
}

void ShowTitleScreen(Machine& m) { ShowQuadrantPicture(m, "tscr"); }

}  // namespace talvanor
