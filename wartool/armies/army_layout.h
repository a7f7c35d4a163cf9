// The readable text form of an army file: an author line, the record, and the
// 20 x 40 cells as characters, home row first. `wartool` converts both ways.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "battle/rules/army_file.h"
#include "battle/rules/piece_kinds.h"
#include "wartool/tool_errors.h"

namespace talvanor::wartool {

// The notation, as comment lines for the top of a layout file, from the
// table of piece kinds.
const std::string& LayoutLegend();

// The character of a cell code: '.' for 0, '1'-'9' for kinds 1-9, 'a'-'i' for
// kinds 10-18, '?' for any other value (written on a "cell" line instead).
char CellChar(float code);
// The kind a cell character stands for, as CellChar writes it: 1-18 for
// '1'-'9' and 'a'-'i', 0 for any other character.
int KindOfCellChar(char c);

// True for bytes without a zero byte: a text, never an army file (whose
// cell codes hold zero bytes). An empty file is neither.
bool IsText(std::span<const uint8_t> bytes);
// What is said of a text given where an army file belongs.
inline constexpr const char* kTextNotArmy =
    "a text file, not an army file; \"wartool make LAYOUT.txt ARMY.war\" builds an army file from a layout text";

// Reads a layout text into a new army (no designer bytes). Throws LayoutError.
ArmyFile ParseLayout(std::string_view text);

// The layout text of `army`, legend included; ParseLayout of it gives back the
// same cells, author and record.
std::string FormatLayout(const ArmyFile& army);

}  // namespace talvanor::wartool
