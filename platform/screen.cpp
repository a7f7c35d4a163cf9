/*
 * Implements the 16-colour screen as one byte per pixel, each holding a colour index 0–15, in a
 * buffer kWidth wide and kMaxHeight tall of which the mode uses height() rows. Text is drawn by
 * copying font glyphs into the pixel grid at a 1-based cursor, scrolling pixel rows up when it
 * runs past the last text row. Graphics calls resolve each Point as absolute or relative to the
 * pen (or to the first corner), draw, then move the pen. Calls that change pixels bump generation_
 * so the back-end can skip unchanged frames; invalid arguments throw DosError("Illegal function
 * call").
 */
#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/font.h"
#include "platform/number_format.h"

namespace talvanor {

// Indexed by the 0–15 values held in pixels_; the window and screenshots map pixels through this
// table.
const std::array<uint32_t, 16> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

constexpr int kTextColumns = 80;
// Coordinates far off the screen are held within this range so that no
// arithmetic on them can overflow.
constexpr int kCoordinateLimit = 1 << 24;

[[noreturn]] void IllegalFunctionCall() { throw DosError("Illegal function call"); }

// Takes long long so base + offset is summed without overflow before being held within the limit.
int ClampCoordinate(long long v) {
  return static_cast<int>(std::clamp<long long>(v, -kCoordinateLimit, kCoordinateLimit));
}

// Bytes of an image buffer as a DOS memory image holds them: byte 2k is the
// low half of word k.
uint8_t BufferByte(std::span<const uint16_t> words, size_t k) {
  // Example: k = 5 is the high byte of word 2.
  return static_cast<uint8_t>(words[k / 2] >> (k % 2 ? 8 : 0));
}
void SetBufferByte(std::span<uint16_t> words, size_t k, uint8_t value) {
  uint16_t& w = words[k / 2];
  // Replaces only the addressed half and keeps the other byte of the word.
  w = k % 2 ? static_cast<uint16_t>((w & 0x00FF) | (value << 8)) : static_cast<uint16_t>((w & 0xFF00) | value);
}

}  // namespace

int RoundCoordinate(float v) {
  // NaN has no nearest integer; it is taken as 0.
  if (std::isnan(v)) return 0;
  // nearbyint rounds ties to even in the default rounding mode.
  const double r = std::nearbyint(std::clamp<double>(v, -kCoordinateLimit, kCoordinateLimit));
  return static_cast<int>(r);
}

// Sized for the tallest mode, so switching modes never resizes the buffer.
Screen::Screen() : pixels_(size_t(kWidth) * kMaxHeight, 0) {}

void Screen::SetPixel(int x, int y, int colour) {
  if (!OnScreen(x, y)) return;
  // Out-of-range colours are clamped, e.g. 20 draws 15 and -3 draws 0.
  pixels_[size_t(y) * kWidth + x] = static_cast<uint8_t>(std::clamp(colour, 0, 15));
  ++generation_;
}

void Screen::SetRun(int y, int x0, int x1, int colour) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, kWidth - 1);
  // After clipping, x0 > x1 means the run lies wholly off the screen.
  if (y < 0 || y >= height() || x0 > x1) return;
  auto row = pixels_.begin() + ptrdiff_t(y) * kWidth;
  std::fill(row + x0, row + x1 + 1, static_cast<uint8_t>(std::clamp(colour, 0, 15)));
  ++generation_;
}

void Screen::SetScreen(ScreenMode mode) {
  mode_ = mode;
  // Resets both colours and, through ClearScreen, the cursor; the pen is left where it was.
  text_colour_ = 15;
  drawing_colour_ = 15;
  ClearScreen();
}

void Screen::SetTextColour(int colour) {
  if (colour < 0 || colour > 15) IllegalFunctionCall();
  text_colour_ = colour;
}

void Screen::ClearScreen() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  cursor_row_ = 1;
  cursor_column_ = 1;
  ++generation_;
}

void Screen::PlaceCursor(int row, int column, int /*cursor_visible*/) {
  // The third argument is accepted but ignored.
  if (row < 1 || row > text_rows() || column < 1 || column > kTextColumns) IllegalFunctionCall();
  cursor_row_ = row;
  cursor_column_ = column;
}

void Screen::DrawGlyph(int row, int column, unsigned char ch) {
  const int h = cell_height();
  // A glyph is cell_height() bytes, one per scan line, bit 7 leftmost. Example in the main mode:
  // row 2, column 3 starts at pixel row 16, x 16.
  const uint8_t* glyph = mode_ == ScreenMode::kMain ? &kFont8x16[size_t(ch) * 16] : &kFont8x14[size_t(ch) * 14];
  const uint8_t ink = static_cast<uint8_t>(text_colour_);
  for (int i = 0; i < h; ++i) {
    uint8_t* line = &pixels_[size_t((row - 1) * h + i) * kWidth + (column - 1) * 8];
    // Background bits write 0, so the glyph replaces the whole 8-pixel cell.
    for (int bit = 0; bit < 8; ++bit) line[bit] = (glyph[i] & (0x80 >> bit)) ? ink : 0;
  }
}

void Screen::PrintText(std::string_view text, bool line_end) {
  // Past the last row the text scrolls up one row, as on the DOS screen, so
  // the cursor never leaves the grid.
  auto new_line = [this] {
    cursor_column_ = 1;
    if (cursor_row_ < text_rows()) {
      ++cursor_row_;
      return;
    }
    // Scrolling moves the screen up one text row; in the main mode that is 16 * 640 = 10240 bytes
    // of 307200, then the freed bottom row is cleared and the cursor stays on the last row.
    const size_t row_bytes = size_t(cell_height()) * kWidth;
    const size_t screen_bytes = size_t(height()) * kWidth;
    std::memmove(pixels_.data(), pixels_.data() + row_bytes, screen_bytes - row_bytes);
    std::fill(pixels_.begin() + (screen_bytes - row_bytes), pixels_.begin() + screen_bytes, 0);
  };
  for (char ch : text) {
    // After 80 characters the column is 81; the line breaks only when an 81st arrives, so exactly
    // 80 characters plus line_end give one new line, not two.
    if (cursor_column_ > kTextColumns) new_line();  // wrap only when another character follows
    DrawGlyph(cursor_row_, cursor_column_, static_cast<unsigned char>(ch));
    ++cursor_column_;
  }
  if (line_end) new_line();
  ++generation_;
}

// A blank follows the number, so 5 prints as " 5 ".
void Screen::PrintNumber(float value, bool line_end) { PrintText(FormatNumber(value) + " ", line_end); }

void Screen::PrintLong(int32_t value, bool line_end) { PrintText(FormatLong(value) + " ", line_end); }

int Screen::ResolveX(const Point& p, int base_x) const {
  // A relative point is an offset from the base; an absolute one ignores it.
  return p.relative ? ClampCoordinate((long long)base_x + RoundCoordinate(p.x)) : RoundCoordinate(p.x);
}

int Screen::ResolveY(const Point& p, int base_y) const {
  return p.relative ? ClampCoordinate((long long)base_y + RoundCoordinate(p.y)) : RoundCoordinate(p.y);
}

void Screen::PlotPoint(Point p) {
  pen_x_ = ResolveX(p, pen_x_);
  pen_y_ = ResolveY(p, pen_y_);
  // The pen moves even when the point is off the screen, which SetPixel then skips.
  SetPixel(pen_x_, pen_y_, text_colour_);
  drawing_colour_ = text_colour_;
}

void Screen::DrawBox(Point first, Point second, int colour, bool filled) {
  if (colour < 0) IllegalFunctionCall();
  colour = std::min(colour, 15);
  const int x1 = ResolveX(first, pen_x_), y1 = ResolveY(first, pen_y_);
  // The second corner is relative to the first, not the pen: pen (10,10), first (100,50) absolute,
  // second (+20,-5) relative give (120,45).
  const int x2 = ResolveX(second, x1), y2 = ResolveY(second, y1);
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  // Only the part on the screen is visited.
  const int x_from = std::max(left, 0), x_to = std::min(right, kWidth - 1);
  const int y_from = std::max(top, 0), y_to = std::min(bottom, height() - 1);
  const uint8_t c = static_cast<uint8_t>(colour);
  for (int y = y_from; y <= y_to; ++y) {
    uint8_t* line = &pixels_[size_t(y) * kWidth];
    // Edges compare with the unclipped top and bottom, so an edge off the screen is not drawn.
    if (filled || y == top || y == bottom) {
      if (x_from <= x_to) std::fill(line + x_from, line + x_to + 1, c);
    } else {
      if (left >= 0 && left < kWidth) line[left] = c;
      if (right >= 0 && right < kWidth) line[right] = c;
    }
  }
  pen_x_ = x2;
  pen_y_ = y2;
  drawing_colour_ = colour;
  ++generation_;
}

void Screen::GetImage(Point first, Point second, std::span<uint16_t> buffer) {
  const int x1 = ResolveX(first, pen_x_), y1 = ResolveY(first, pen_y_);
  const int x2 = ResolveX(second, x1), y2 = ResolveY(second, y1);
  // Unlike DrawBox there is no clipping: both corners must be on the screen.
  if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) IllegalFunctionCall();
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  // Both corners are included: (0,0) to (9,1) gives w = 10, h = 2.
  const int w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
  if (buffer.size() < ImageWords(w, h)) IllegalFunctionCall();
  buffer[0] = static_cast<uint16_t>(w);
  buffer[1] = static_cast<uint16_t>(h);
  // Each row holds four strips of (w + 7) / 8 bytes, plane 0 first; w = 10 gives 2 bytes per
  // strip. Byte 4 is the first after the two size words.
  const size_t strip = (w + 7) / 8;
  size_t k = 4;
  for (int row = 0; row < h; ++row) {
    const uint8_t* line = &pixels_[size_t(top + row) * kWidth + left];
    for (int plane = 0; plane < 4; ++plane) {
      for (size_t b = 0; b < strip; ++b) {
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const size_t x = b * 8 + bit;
          if (x < size_t(w) && (line[x] >> plane & 1)) byte |= 0x80 >> bit;
        }
        SetBufferByte(buffer, k++, byte);
      }
    }
  }
  if (k % 2) SetBufferByte(buffer, k, 0);
  // The second corner is the last point referenced, as with DrawBox.
  pen_x_ = x2;
  pen_y_ = y2;
}

void Screen::PutImage(Point p, std::span<const uint16_t> buffer, PutAction action) {
  const int x0 = ResolveX(p, pen_x_), y0 = ResolveY(p, pen_y_);
  if (buffer.size() < 2) IllegalFunctionCall();
  const int w = buffer[0], h = buffer[1];
  if (buffer.size() < ImageWords(w, h)) IllegalFunctionCall();
  // The image must fit wholly on the screen.
  if (x0 < 0 || y0 < 0 || x0 + w > kWidth || y0 + h > height()) IllegalFunctionCall();
  const size_t strip = (w + 7) / 8;
  size_t k = 4;
  for (int row = 0; row < h; ++row) {
    uint8_t* line = &pixels_[size_t(y0 + row) * kWidth + x0];
    for (int x = 0; x < w; ++x) {
      uint8_t colour = 0;
      for (int plane = 0; plane < 4; ++plane) {
        // Plane p of this row is at k + p * strip; pixel x is bit 7 - x % 8 of byte x / 8, and
        // plane p gives colour bit p, so planes 0 and 2 make colour 5.
        const uint8_t byte = BufferByte(buffer, k + plane * strip + x / 8);
        colour |= ((byte >> (7 - x % 8)) & 1) << plane;
      }
      // kXor combines with the pixel already there; any other action overwrites it.
      line[x] = action == PutAction::kXor ? static_cast<uint8_t>(line[x] ^ colour) : colour;
    }
    k += 4 * strip;
  }
  // The pen goes to the image's top-left corner.
  pen_x_ = x0;
  pen_y_ = y0;
  ++generation_;
}

}  // namespace talvanor
