// The 16-colour graphics screen with its text grid, pen and drawing colour.
// Pure state and drawing: no window, no timing. The machine shows it through
// its back-end.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace talvanor {

class Screen {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kMaxHeight = 480;

  Screen();

  // --- state, for the back-end and for tests
  ScreenMode mode() const { return mode_; }
  int height() const { return mode_ == ScreenMode::kMain ? 480 : 350; }
  int text_rows() const { return mode_ == ScreenMode::kMain ? 30 : 25; }
  int cell_height() const { return mode_ == ScreenMode::kMain ? 16 : 14; }
  uint8_t Pixel(int x, int y) const { return pixels_[y * kWidth + x]; }
  const uint8_t* pixels() const { return pixels_.data(); }  // kWidth x height(), row-major
  int text_colour() const { return text_colour_; }
  int drawing_colour() const { return drawing_colour_; }
  void set_drawing_colour(int c) { drawing_colour_ = c; }
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  int pen_x() const { return pen_x_; }
  int pen_y() const { return pen_y_; }
  void set_pen(int x, int y) { pen_x_ = x; pen_y_ = y; }
  int turtle_scale() const { return turtle_scale_; }
  void set_turtle_scale(int s) { turtle_scale_ = s; }
  // Grows with every change of the pixels; lets the back-end present only when needed.
  uint64_t generation() const { return generation_; }

  // Sets one pixel if it lies on the screen (used by the turtle and the fill).
  void SetPixel(int x, int y, int colour);
  // Sets pixels x0..x1 of row y, both ends included, clipped to the screen.
  void SetRun(int y, int x0, int x1, int colour);
  bool OnScreen(int x, int y) const { return x >= 0 && x < kWidth && y >= 0 && y < height(); }

  // --- the display operations
  void SetScreen(ScreenMode mode);
  void SetTextColour(int colour);
  void ClearScreen();
  void PlaceCursor(int row, int column, int cursor_visible = 0);
  void PrintText(std::string_view text, bool line_end);
  void PrintNumber(float value, bool line_end);
  void PrintLong(int32_t value, bool line_end);
  void PlotPoint(Point p);
  void DrawBox(Point first, Point second, int colour, bool filled);
  // The buffer is in 16-bit words: width, height, then four plane strips per row.
  void GetImage(Point first, Point second, std::span<uint16_t> buffer);
  void PutImage(Point p, std::span<const uint16_t> buffer, PutAction action);

  // Size in 16-bit words of the image buffer for a w x h rectangle.
  static size_t ImageWords(int w, int h) { return 2 + (size_t(h) * 4 * ((w + 7) / 8) + 1) / 2; }

 private:
  void DrawGlyph(int row, int column, unsigned char ch);
  int ResolveX(const Point& p, int base_x) const;
  int ResolveY(const Point& p, int base_y) const;

  ScreenMode mode_ = ScreenMode::kMain;
  std::vector<uint8_t> pixels_;
  int text_colour_ = 15;
  int drawing_colour_ = 15;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  int pen_x_ = 0;
  int pen_y_ = 0;
  int turtle_scale_ = 4;
  uint64_t generation_ = 0;
};

// Rounds a coordinate to the nearest integer, ties to even (12.5 -> 12, 13.5 -> 14).
int RoundCoordinate(float v);

// The default 16-colour VGA palette as 0xRRGGBB.
extern const std::array<uint32_t, 16> kVgaPalette;

// The palette's colours by name, for the pictures the tools draw.
enum VgaColour : uint8_t {
  kBlack, kBlue, kGreen, kCyan, kRed, kMagenta, kBrown, kLightGrey,
  kDarkGrey, kLightBlue, kLightGreen, kLightCyan, kLightRed, kLightMagenta, kYellow, kWhite,
};

}  // namespace talvanor
