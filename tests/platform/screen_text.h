// Reads what a text row of the screen shows, by drawing the expected text on a
// fresh screen and comparing the pixels of the row.
#pragma once

#include <string_view>

#include "platform/screen.h"

namespace talvanor::testing {

// True when text row `row` holds exactly `text` from column 1, the rest blank,
// in text colour `colour` (the screen's current one when -1).
inline bool RowShows(const Screen& screen, int row, std::string_view text, int colour = -1) {
  Screen expected;
  expected.SetScreen(screen.mode());
  expected.SetTextColour(colour < 0 ? screen.text_colour() : colour);
  expected.PlaceCursor(row, 1);
  expected.PrintText(text, false);
  const int top = (row - 1) * screen.cell_height();
  for (int y = top; y < top + screen.cell_height(); ++y)
    for (int x = 0; x < Screen::kWidth; ++x)
      if (screen.Pixel(x, y) != expected.Pixel(x, y)) return false;
  return true;
}

}  // namespace talvanor::testing
