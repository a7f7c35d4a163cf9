#include "wartool/hill/army_picture.h"

#include <vector>

#include "designer/army_editor.h"
#include "platform/machine.h"
#include "platform/png_writer.h"
#include "screenkit/lettering.h"
#include "screenkit/pictures.h"

namespace talvanor::wartool {
namespace {

constexpr int kMargin = 4;
constexpr int kLabelHeight = 16;
constexpr int kFieldWidth = kArmyColumns * kHalfFieldCell;
constexpr int kFieldHeight = kArmyRows * kHalfFieldCell;

}  // namespace

std::string ArmyPicturePng(const ArmyFile& army, const std::filesystem::path& game_dir) {
  const auto machine = Machine::ForTest(game_dir);
  Sprites sprites;
  bool have_sprites = true;
  try {
    LoadSprites(*machine, sprites);
  } catch (const std::exception&) {
    have_sprites = false;
  }
  const int width = kFieldWidth + 2 * kMargin;
  const int height = kFieldHeight + 2 * kMargin + 2 * kLabelHeight;
  Screen& screen = machine->screen;
  screen.ClearScreen();
  DrawTextAt(*machine, kMargin, 2, 7, 0, "HOME ROW", 0);
  const int field_y = kMargin + kLabelHeight;
  screen.DrawBox(At(kMargin - 1, field_y - 1), Step(kFieldWidth + 1, kFieldHeight + 1), 7, false);
  DrawHalfField(*machine, have_sprites ? &sprites : nullptr, army, kMargin, field_y);
  DrawTextAt(*machine, kMargin, field_y + kFieldHeight + 4, 7, 0, "FRONT ROW", 0);
  std::vector<uint8_t> pixels;
  pixels.reserve(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(screen.Pixel(x, y));
  }
  return EncodePalettedPng(pixels.data(), width, height, kVgaPalette);
}

}  // namespace talvanor::wartool
