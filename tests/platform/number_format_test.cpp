#include "platform/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>


namespace talvanor {
namespace {

struct FormatCase {
  float value;
  const char* text;
};

TEST(FormatNumber, WritesSignPositionAndSevenSignificantDigits) {
  const FormatCase cases[] = {
      {7, " 7"},
      {-12, "-12"},
      {0, " 0"},
      {-0.0f, " 0"},
      {0.25f, " .25"},
      {-0.5f, "-.5"},
      {0.69999998807907f, " .7"},  // the float nearest 0.7
      {0.7055475f, " .7055475"},
      {1.5f, " 1.5"},
      {150, " 150"},
      {9999999, " 9999999"},
      {1e7f, " 1E+07"},
      {-1e7f, "-1E+07"},
      {12345678, " 1.234568E+07"},  // rounded at the 7th digit
      {9999999.5f, " 1E+07"},       // rounds up into the exponent form
      {123.4567f, " 123.4567"},
      {1234.5678f, " 1234.568"},
      {0.0000001f, " .0000001"},     // last digit 7 places after the point
      {0.00000001f, " 1E-08"},       // 8 places: exponent form
      {0.000000125f, " 1.25E-07"},
      {1e20f, " 1E+20"},
      {1.5e-30f, " 1.5E-30"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.value), c.text) << "value " << c.value;
    // Within a line of words (the trace) the same digits, without the sign blank.
    EXPECT_EQ(CompactNumber(c.value), c.text + (c.text[0] == ' ' ? 1 : 0)) << "value " << c.value;
  }
}

TEST(FormatNumber, LongsHaveASignPosition) {
  EXPECT_EQ(FormatLong(0), " 0");
  EXPECT_EQ(FormatLong(655360), " 655360");
  EXPECT_EQ(FormatLong(-42), "-42");
  EXPECT_EQ(FormatLong(std::numeric_limits<int32_t>::min()), "-2147483648");
}

struct ValueCase {
  const char* text;
  float value;
};

TEST(NumericValue, ReadsTheNumberATextBeginsWith) {
  const ValueCase cases[] = {
      {"12", 12},         {"  -3", -3},     {"+4", 4},       {" .5", 0.5f},    {"2.25xyz", 2.25f},
      {"1E+07", 1e7f},    {"1e3", 1000},    {"2.5D2", 250},  {"7E", 7},        {"7E+", 7},
      {"", 0},            {"abc", 0},       {"-", 0},        {".", 0},         {"ALPHA.WAR", 0},
      {"0x10", 0},        {"inf", 0},       {"12 34", 12},   {"1,2", 1},       {"1e-99999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NumericValue(c.text), c.value) << "text \"" << c.text << '"';
}

TEST(NumericValue, HugeExponentsSaturate) {
  EXPECT_EQ(NumericValue("1e99999999999999999999"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(NumericValue("-9e400"), -std::numeric_limits<float>::infinity());
}

TEST(NumericValue, NeverReadsPastTheText) {
  // The view stops before the digits that follow in memory.
  const std::string_view text = std::string_view("12345", 2);
  EXPECT_EQ(NumericValue(text), 12);
  EXPECT_EQ(NumericValue(std::string_view("1e5", 2)), 1);
}

// The battle clock relies on this for every cell of every click: it must give
// the digit printed after the point for every value the generator can give.
TEST(TenthsDigit, MatchesTheFormattedValueForEveryGeneratorState) {
  int mismatches = 0;
  for (uint32_t s = 0; s < (1u << 24); ++s) {
    const float r = static_cast<float>(s) * (1.0f / 16777216.0f);
    const std::string text = FormatNumber(r);
    int expected = 0;
    if (text.size() > 2 && text[1] == '.' && text.find('E') == std::string::npos) expected = text[2] - '0';
    if (TenthsDigit(r) != expected && ++mismatches < 5) {
      ADD_FAILURE() << "state " << s << " formats as \"" << text << "\", TenthsDigit gives " << TenthsDigit(r);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(TenthsDigit, ValuesOutsideTheUnitRangeUseTheFormattedDigit) {
  EXPECT_EQ(TenthsDigit(2.75f), 7);
  EXPECT_EQ(TenthsDigit(-0.5f), 5);
  EXPECT_EQ(TenthsDigit(12), 0);
  EXPECT_EQ(TenthsDigit(0.99999999f), 0);  // the float 1: " 1"
}

}  // namespace
}  // namespace talvanor
