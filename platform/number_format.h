// The program's number format and the numeric value of a text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvanor {

// A 32-bit float in the program's printed form, without the trailing blank:
// a sign position ("-" or blank), up to 7 significant digits, no "0" before
// the point below 1, no point for whole numbers, exponent form when needed.
// FormatNumber(0.5f) == " .5", FormatNumber(-12) == "-12", FormatNumber(1e7f) == " 1E+07".
std::string FormatNumber(float value);

// The same without the blank of a positive number's sign position, for a
// number within a line of words: CompactNumber(0.5f) == ".5", CompactNumber(-12) == "-12".
std::string CompactNumber(float value);

// A 32-bit integer: the sign position followed by its digits.
std::string FormatLong(int32_t value);

// The numeric value of a text: the decimal number it begins with (leading
// blanks skipped; optional sign, digits, optional point and fraction, optional
// exponent); 0 when it does not begin with a number.
float NumericValue(std::string_view text);

// The tenths digit of r in the number format, for r in [0, 1); the battle
// clock's random digit. Equal to the digit after the point in FormatNumber(r)
// (0 when there is none).
int TenthsDigit(float r);

}  // namespace talvanor
