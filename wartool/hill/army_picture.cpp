/*
 * Draws an army's half-field on the painter's own machine screen and reads it back as a PNG in the
 * VGA palette. The constructor loads the sprites once and keeps them for every later picture. Png
 * then clears the screen, writes the two row labels, frames the field, draws it, and copies the
 * pixels out.
 */
#include "wartool/hill/army_picture.h"

#include <vector>

#include "battle/armies/half_field.h"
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

ArmyPainter::ArmyPainter(const std::filesystem::path& game_dir)
    : machine_(Machine::ForTest(game_dir)), sprites_(std::make_unique<Sprites>()) {
  // A failure to read the sprites is not fatal: the painter keeps a null sprite set and passes it
  // to DrawHalfField.
  try {
    LoadSprites(*machine_, *sprites_);
  } catch (const std::exception&) {
    sprites_.reset();
  }
}

ArmyPainter::~ArmyPainter() = default;

std::string ArmyPainter::Png(const ArmyFile& army) {
  Machine& machine = *machine_;
  const int width = kFieldWidth + 2 * kMargin;
  const int height = kFieldHeight + 2 * kMargin + 2 * kLabelHeight;
  Screen& screen = machine.screen;
  screen.ClearScreen();
  DrawTextAt(machine, kMargin, 2, kLightGrey, kBlack, "HOME ROW", 0);
  const int field_y = kMargin + kLabelHeight;
  // The box lies one pixel outside the field on every side, so it frames the cells without
  // covering any.
  screen.DrawBox(At(kMargin - 1, field_y - 1), Step(kFieldWidth + 1, kFieldHeight + 1), kLightGrey, false);
  DrawHalfField(machine, sprites_.get(), army, kMargin, field_y);
  DrawTextAt(machine, kMargin, field_y + kFieldHeight + 4, kLightGrey, kBlack, "FRONT ROW", 0);
  std::vector<uint8_t> pixels;
  pixels.reserve(static_cast<size_t>(width) * height);
  // Pixels are read from the top-left corner, row after row, the order the PNG encoder takes.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(screen.Pixel(x, y));
  }
  return EncodePalettedPng(pixels.data(), width, height, kVgaPalette);
}

}  // namespace talvanor::wartool
