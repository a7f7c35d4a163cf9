// Reads the text screen back from its pixels: the code page 437 character and
// the colour of a text cell of the main screen.
#pragma once

#include <string>

#include "platform/screen.h"

namespace talvanor::testing {

// The character whose glyph the cell shows; ' ' for an empty cell, '?' when
// no glyph matches.
char CellChar(const Screen& screen, int row, int column);
// The colour of the cell's lit pixels; 0 for an empty cell.
int CellColour(const Screen& screen, int row, int column);
// `count` characters of a row from `column`.
std::string RowText(const Screen& screen, int row, int column = 1, int count = 80);

}  // namespace talvanor::testing
