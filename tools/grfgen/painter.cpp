/*
 * Implements the Painter primitives, each of which writes pixels only through Screen::SetPixel.
 * Fill draws an inclusive rectangle and is the building block for Frame, Bevel, Stamp and BigText.
 * Mix dithers two colours, and Fade and the BigText shading are built on it. Print uses the 8 x 16
 * code page font, while BigText enlarges the 5 x 7 patterns from BigGlyph.
 */
#include "tools/grfgen/painter.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/font.h"

namespace talvanor::grfgen {
namespace {

// 5 x 7 block letters for the title lettering.
const char* BigGlyph(char c) {
  // Each pattern is 35 characters, five per row for seven rows; only '#' is lit. Any character
  // without a case gets a pattern with no '#', so it draws as blank space.
  switch (c) {
    case 'A': return ".###.#...##...#######...##...##...#";
    case 'B': return "####.#...#####.#...##...##...#####.";
    case 'D': return "####.#...##...##...##...##...#####.";
    case 'E': return "######....####.#....#....#....#####";
    case 'L': return "#....#....#....#....#....#....#####";
    case 'M': return "#...###.###.#.##...##...##...##...#";
    case 'N': return "#...###..##.#.##..###...##...##...#";
    case 'O': return ".###.#...##...##...##...##...#.###.";
    case 'R': return "####.#...##...#####.#.#..#..#.#...#";
    case 'S': return ".#####....#.....###.....#....#####.";
    case 'T': return "#####..#....#....#....#....#....#..";
    case 'V': return "#...##...##...##...##...#.#.#...#..";
    default: return ".................................. ";
  }
}

}  // namespace

void Painter::Fill(int x0, int y0, int x1, int y1, int c) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) s_.SetPixel(x, y, c);
}

void Painter::Mix(int x0, int y0, int x1, int y1, int a, int b, int level) {
  // Ordered 2 x 2 pattern: cells are switched to b in the order 0, 3, 1, 2.
  static constexpr std::array<int, 4> kOrder = {0, 2, 3, 1};
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) s_.SetPixel(x, y, kOrder[(y & 1) * 2 + (x & 1)] < level ? b : a);
}

void Painter::Fade(int x0, int y0, int x1, int y1, int a, int b) {
  const int rows = y1 - y0 + 1;
  // The level rises in five equal bands and never passes 4. For 10 rows, rows 0-1 get level 0,
  // rows 2-3 level 1, and so on up to rows 8-9 at level 4, all b.
  for (int y = y0; y <= y1; ++y) Mix(x0, y, x1, y, a, b, (y - y0) * 5 / std::max(rows, 1));
}

void Painter::Frame(int x0, int y0, int x1, int y1, int c) {
  Fill(x0, y0, x1, y0, c);
  Fill(x0, y1, x1, y1, c);
  Fill(x0, y0, x0, y1, c);
  Fill(x1, y0, x1, y1, c);
}

void Painter::Bevel(int x0, int y0, int x1, int y1, int face, int light, int dark, int width, bool sunk) {
  Fill(x0, y0, x1, y1, face);
  // Each ring is drawn top, left, bottom, right, so the dark strokes overwrite the light ones at
  // the bottom-left and top-right corners.
  if (sunk) std::swap(light, dark);
  for (int i = 0; i < width; ++i) {
    Fill(x0 + i, y0 + i, x1 - i, y0 + i, light);
    Fill(x0 + i, y0 + i, x0 + i, y1 - i, light);
    Fill(x0 + i, y1 - i, x1 - i, y1 - i, dark);
    Fill(x1 - i, y0 + i, x1 - i, y1 - i, dark);
  }
}

void Painter::Line(int x0, int y0, int x1, int y1, int c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // This is an integer error-term line that includes both endpoints. For (0,0) to (3,1) it plots
  // (0,0), (1,0), (2,1) and (3,1).
  for (int err = dx + dy;;) {
    s_.SetPixel(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

void Painter::Disc(int cx, int cy, int r, int c) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r + r) s_.SetPixel(cx + x, cy + y, c);
}

void Painter::Stars(int x0, int y0, int x1, int y1, unsigned seed, int count) {
  unsigned state = seed;
  const auto next = [&state](int n) {
    state = state * 1103515245u + 12345u;
    // The x1 >= x0 and y1 >= y0 precondition keeps n positive. Each star takes three draws in the
    // order x, y, kind, so the same seed always reproduces the same sky.
    return static_cast<int>((state >> 16) % static_cast<unsigned>(n));
  };
  for (int i = 0; i < count; ++i) {
    const int x = x0 + next(x1 - x0 + 1), y = y0 + next(y1 - y0 + 1);
    const int kind = next(10);
    s_.SetPixel(x, y, kind < 6 ? kDarkGrey : kind < 9 ? kLightGrey : kWhite);
    if (kind == 9 && i % 3 == 0) {  // a few bright stars with a small cross
      s_.SetPixel(x - 1, y, kDarkGrey);
      s_.SetPixel(x + 1, y, kDarkGrey);
      s_.SetPixel(x, y - 1, kDarkGrey);
      s_.SetPixel(x, y + 1, kDarkGrey);
    }
  }
}

void Painter::Stamp(int x, int y, std::initializer_list<std::string_view> rows, const std::map<char, int>& palette,
                    int scale) {
  int row = 0;
  for (std::string_view line : rows) {
    for (size_t col = 0; col < line.size(); ++col) {
      const auto it = palette.find(line[col]);
      if (it == palette.end()) continue;
      const int px = x + static_cast<int>(col) * scale, py = y + row * scale;
      Fill(px, py, px + scale - 1, py + scale - 1, it->second);
    }
    ++row;
  }
}

void Painter::Print(int x, int y, std::string_view text, int c, int shadow) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    for (int row = 0; row < 16; ++row) {
      const uint8_t bits = kFont8x16[ch * 16 + row];
      for (int col = 0; col < 8; ++col) {
        if (!(bits & (0x80 >> col))) continue;
        const int px = x + static_cast<int>(i) * 8 + col, py = y + row;
        // Each shadow falls one row lower than its dot, and that row is drawn later in the same
        // call. A lit dot is therefore never covered by the shadow of another dot.
        if (shadow >= 0) s_.SetPixel(px + 1, py + 1, shadow);
        s_.SetPixel(px, py, c);
      }
    }
  }
}

void Painter::BigText(int x, int y, std::string_view text, int cell, int face, int light, int dark, int shadow) {
  const auto on = [&](int letter, int col, int row) {
    if (letter < 0 || letter >= static_cast<int>(text.size()) || col < 0 || col > 4 || row < 0 || row > 6)
      return false;
    return BigGlyph(text[letter])[row * 5 + col] == '#';
  };
  const int height = 7 * cell;
  // Three passes: drop shadow, black outline, then the shaded metal face.
  for (int pass = 0; pass < 3; ++pass) {
    for (size_t i = 0; i < text.size(); ++i) {
      for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
          if (!on(static_cast<int>(i), col, row)) continue;
          // Letters sit on a pitch of six cells: five dots and one gap.
          const int px = x + static_cast<int>(i) * 6 * cell + col * cell, py = y + row * cell;
          if (pass == 0) {
            Fill(px + cell / 2, py + cell / 2, px + cell - 1 + cell / 2, py + cell - 1 + cell / 2, shadow);
          } else if (pass == 1) {
            Fill(px - 1, py - 1, px + cell, py + cell, kBlack);
          } else {
            for (int yy = py; yy < py + cell; ++yy) {
              // Light at the top, the face in the middle, dark at the bottom.
              const int t = (yy - y) * 10 / height;
              if (t < 3) Mix(px, yy, px + cell - 1, yy, light, face, t * 2);
              else if (t < 6) Mix(px, yy, px + cell - 1, yy, face, face, 0);
              else Mix(px, yy, px + cell - 1, yy, face, dark, std::min(4, (t - 5)));
            }
            const int li = static_cast<int>(i);
            // Edges are highlighted only where the neighbouring dot is off, and `on` treats
            // anything outside the 5 x 7 box as off.
            if (!on(li, col, row - 1)) Fill(px, py, px + cell - 1, py, kWhite);
            if (!on(li, col - 1, row)) Fill(px, py, px, py + cell - 1, light);
            if (!on(li, col + 1, row)) Fill(px + cell - 1, py, px + cell - 1, py + cell - 1, dark);
          }
        }
      }
    }
  }
}

}  // namespace talvanor::grfgen
