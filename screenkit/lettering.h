// The vector lettering of the graphics screens: captions drawn glyph by glyph
// with turtle strings on solid boxes, and the small digits of the counters.
#pragma once

#include <string_view>

#include "platform/machine.h"

namespace talvanor {

// Draws `text` from (x, y), each character on an 8 x 13 box of `box_colour`
// in `letter_colour`; `x` is advanced by 8 per character. When `sound_flag`
// is exactly 1 the call ends with one short beep.
void DrawText(Machine& m, float& x, float y, float letter_colour, float box_colour, std::string_view text,
              float sound_flag);

// Draws the digits of `value` from (x, y) in colour 14, each on a black box;
// `x` is advanced by 10 per character.
void DrawNumber(Machine& m, float value, float& x, float y);

// Convenience for callers that do not need the advanced x.
inline void DrawTextAt(Machine& m, float x, float y, float letter_colour, float box_colour, std::string_view text,
                       float sound_flag) {
  DrawText(m, x, y, letter_colour, box_colour, text, sound_flag);
}
inline void DrawNumberAt(Machine& m, float value, float x, float y) { DrawNumber(m, value, x, y); }

}  // namespace talvanor
