#include "tests/tournament/text_cells.h"

#include <array>

#include "platform/font.h"

namespace talvanor::testing {

namespace {

constexpr int kCellWidth = 8;

std::array<uint8_t, 16> CellBits(const Screen& screen, int row, int column) {
  std::array<uint8_t, 16> bits{};
  const int h = screen.cell_height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      if (screen.Pixel((column - 1) * kCellWidth + x, (row - 1) * h + y) != 0)
        bits[y] |= static_cast<uint8_t>(0x80 >> x);
    }
  }
  return bits;
}

}  // namespace

char CellChar(const Screen& screen, int row, int column) {
  const auto bits = CellBits(screen, row, column);
  const int h = screen.cell_height();
  const uint8_t* font = h == 16 ? kFont8x16.data() : kFont8x14.data();
  // Printable characters first, so that a blank reads as ' '.
  for (int pass = 0; pass < 2; ++pass) {
    for (int c = 0; c < 256; ++c) {
      if ((c >= 32 && c < 127) != (pass == 0)) continue;
      bool same = true;
      for (int y = 0; y < h && same; ++y) same = font[c * h + y] == bits[y];
      if (same) return static_cast<char>(c);
    }
  }
  return '?';
}

int CellColour(const Screen& screen, int row, int column) {
  const int h = screen.cell_height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if (int c = screen.Pixel((column - 1) * kCellWidth + x, (row - 1) * h + y)) return c;
  return 0;
}

std::string RowText(const Screen& screen, int row, int column, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += CellChar(screen, row, column + i);
  return text;
}

}  // namespace talvanor::testing
