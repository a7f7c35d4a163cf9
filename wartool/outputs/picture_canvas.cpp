/*
 * Holds a picture of palette indices, filled by Box and Text and saved as a paletted PNG in
 * kVgaPalette. Text draws with the game's own lettering on a scratch machine's screen and copies
 * the pixels in, so the letters match the game. Both drawing calls clip to the canvas.
 */
#include "wartool/outputs/picture_canvas.h"

#include <algorithm>
#include <stdexcept>

#include "platform/png_writer.h"
#include "screenkit/lettering.h"
#include "wartool/armies/army_inputs.h"

namespace talvanor::wartool {

// Every pixel starts black; the scratch machine lives in the system temporary folder.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height, kBlack),
      machine_(Machine::ForTest(std::filesystem::temp_directory_path())) {}

// Only the part inside the canvas is drawn; a width or height of zero or less draws nothing.
void Canvas::Box(int x, int y, int w, int h, uint8_t colour) {
  for (int row = std::max(y, 0); row < std::min(y + h, height_); ++row) {
    for (int col = std::max(x, 0); col < std::min(x + w, width_); ++col) pixels_[row * width_ + col] = colour;
  }
}

// Each piece of text is drawn on a scratch game screen and copied in, a
// screen's width at a time.
void Canvas::Text(int x, int y, uint8_t letter, uint8_t box, std::string_view text) {
  // The number of glyphs that fit on the screen after the one-pixel offset; longer text is drawn
  // in pieces placed side by side.
  constexpr size_t kPerLine = (Screen::kWidth - 1) / kGlyphWidth;
  for (size_t start = 0; start < text.size(); start += kPerLine) {
    const std::string_view piece = text.substr(start, kPerLine);
    Screen& screen = machine_->screen;
    screen.ClearScreen();
    DrawTextAt(*machine_, 1, 1, letter, box, piece, 0);
    const int w = static_cast<int>(piece.size()) * kGlyphWidth;
    const int left = x + static_cast<int>(start) * kGlyphWidth;
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int col = 0; col < w; ++col) {
        const int px = left + col;
        const int py = y + row;
        // Pixels outside the canvas are dropped, so text may start off the edge.
        if (px >= 0 && px < width_ && py >= 0 && py < height_) pixels_[py * width_ + px] = screen.Pixel(col, row);
      }
    }
  }
}

void Canvas::Save(const std::filesystem::path& path) const {
  WriteWholeFile(path, EncodePalettedPng(pixels_.data(), width_, height_, kVgaPalette));
}

}  // namespace talvanor::wartool
