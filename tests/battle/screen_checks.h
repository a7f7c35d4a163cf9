// Pixel checks of the lettering on the menu and chooser screens: a text is
// drawn on a scratch screen and its band compared with the screen's.
#pragma once

#include <memory>
#include <string_view>

#include "platform/machine.h"
#include "screenkit/lettering.h"
#include "tests/support/test_support.h"

namespace talvanor::testing {

// True when the band of `text` drawn at (x, y) in the two colours is on the screen.
inline bool ShowsText(const Screen& screen, float x, float y, int letter, int box, std::string_view text) {
  ScratchDir dir;
  std::unique_ptr<Machine> expected = Machine::ForTest(dir.path());
  DrawTextAt(*expected, x, y, letter, box, text, 0);
  const int left = static_cast<int>(x) - 1;
  const int right = left + 8 * static_cast<int>(text.size()) - 1;
  for (int py = static_cast<int>(y) - 1; py <= static_cast<int>(y) + 11; ++py)
    for (int px = std::max(left, 0); px <= std::min(right, Screen::kWidth - 1); ++px)
      if (screen.Pixel(px, py) != expected->screen.Pixel(px, py)) return false;
  return true;
}

// The colour of a lettering box at (x, y), read from its frame, clear of any glyph.
inline int BoxColourAt(const Screen& screen, int x, int y) { return screen.Pixel(x - 1, y + 11); }

// The menu's "#" arrow stands at (390, y): its shaft is lit in colour 14.
inline bool MarkAt(const Screen& screen, int y) { return screen.Pixel(393, y + 5) == 14; }

}  // namespace talvanor::testing
