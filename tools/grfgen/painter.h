// Drawing helpers for the picture generator: boxes, bevels, dithered shades,
// lines, discs, pixel-art stamps and bitmap lettering on a platform Screen.
#pragma once

#include <initializer_list>
#include <map>
#include <string_view>

#include "platform/screen.h"

namespace talvanor::grfgen {


class Painter {
 public:
  explicit Painter(Screen& screen) : s_(screen) {}

  void Dot(int x, int y, int c) { s_.SetPixel(x, y, c); }
  void Fill(int x0, int y0, int x1, int y1, int c);
  // A 2 x 2 ordered mix of two colours: `level` 0 (all a) to 4 (all b).
  void Mix(int x0, int y0, int x1, int y1, int a, int b, int level);
  // Rows from y0 to y1 fading from colour a to colour b through the mix levels.
  void Fade(int x0, int y0, int x1, int y1, int a, int b);
  void Frame(int x0, int y0, int x1, int y1, int c);
  // A raised (or, with sunk, pressed-in) panel: light top-left edge, dark bottom-right.
  void Bevel(int x0, int y0, int x1, int y1, int face, int light, int dark, int width = 2, bool sunk = false);
  void Line(int x0, int y0, int x1, int y1, int c);
  void Disc(int cx, int cy, int r, int c);
  void Rivet(int x, int y) { Dot(x, y, kWhite); Dot(x + 1, y + 1, kDarkGrey); Dot(x + 1, y, kLightGrey); Dot(x, y + 1, kLightGrey); }
  // A scatter of stars over the box, the same for the same seed.
  void Stars(int x0, int y0, int x1, int y1, unsigned seed, int count);
  // Pixel art: one string per row, each character looked up in `palette`; a
  // character missing from the palette (such as ' ') is left untouched.
  void Stamp(int x, int y, std::initializer_list<std::string_view> rows, const std::map<char, int>& palette,
             int scale = 1);
  // Code page 437 lettering without a background, optionally with a drop shadow.
  void Print(int x, int y, std::string_view text, int c, int shadow = -1);
  // Large bevelled block letters (A-Z, digits and blank), `cell` pixels per font dot.
  void BigText(int x, int y, std::string_view text, int cell, int face, int light, int dark, int shadow);
  static int BigTextWidth(std::string_view text, int cell) { return static_cast<int>(text.size()) * 6 * cell - cell; }

 private:
  Screen& s_;
};

}  // namespace talvanor::grfgen
