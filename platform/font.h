// The code page 437 character glyphs of the VGA BIOS, taken from a real VGA BIOS
// image at build time: 8 x 16 for the main screen, 8 x 14 for the help screen.
// Each glyph is one byte per pixel row, the leftmost pixel in the top bit.
#pragma once

#include <array>
#include <cstdint>

namespace talvanor {

extern const std::array<uint8_t, 256 * 16> kFont8x16;
extern const std::array<uint8_t, 256 * 14> kFont8x14;

}  // namespace talvanor
