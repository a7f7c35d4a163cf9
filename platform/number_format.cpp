#include "platform/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace talvanor {
namespace {

constexpr int kSignificantDigits = 7;

// The digits and exponent of a positive finite value rounded to 7 significant
// digits: value ~= d1.d2...dn x 10^exponent, trailing zeros dropped.
struct Decimal {
  char digits[kSignificantDigits];
  int count = 0;
  int exponent = 0;
};

Decimal RoundToSignificant(double magnitude) {
  // to_chars rounds the exact binary value correctly (ties to even). Kept
  // free of temporary strings: the tests format every generator value.
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific,
                                  kSignificantDigits - 1).ptr;
  // text is "d.dddddde+XX"
  Decimal d;
  const char* p = text;
  for (; p < end && *p != 'e'; ++p) {
    if (*p != '.') d.digits[d.count++] = *p;
  }
  if (p < end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, d.exponent);
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FormatNumber(float value) {
  const char sign = std::signbit(value) && value != 0 ? '-' : ' ';
  if (std::isnan(value)) return std::string(1, sign) + "NAN";
  if (std::isinf(value)) return std::string(1, sign) + "INF";
  if (value == 0) return " 0";
  const Decimal d = RoundToSignificant(std::fabs(static_cast<double>(value)));
  char out[32];
  int n = 0;
  out[n++] = sign;
  const int places_after_point = d.count - 1 - d.exponent;
  if (d.exponent + 1 > kSignificantDigits || places_after_point > kSignificantDigits) {
    // Exponent form: one digit, the point and the others, E, sign, 2+ digits.
    out[n++] = d.digits[0];
    if (d.count > 1) {
      out[n++] = '.';
      for (int i = 1; i < d.count; ++i) out[n++] = d.digits[i];
    }
    out[n++] = 'E';
    out[n++] = d.exponent < 0 ? '-' : '+';
    const int e = std::abs(d.exponent);
    if (e >= 100) out[n++] = static_cast<char>('0' + e / 100);
    out[n++] = static_cast<char>('0' + e / 10 % 10);
    out[n++] = static_cast<char>('0' + e % 10);
  } else if (d.exponent < 0) {
    out[n++] = '.';
    for (int i = 0; i < -d.exponent - 1; ++i) out[n++] = '0';
    for (int i = 0; i < d.count; ++i) out[n++] = d.digits[i];
  } else {
    const int whole = d.exponent + 1;
    for (int i = 0; i < whole; ++i) out[n++] = i < d.count ? d.digits[i] : '0';
    if (d.count > whole) {
      out[n++] = '.';
      for (int i = whole; i < d.count; ++i) out[n++] = d.digits[i];
    }
  }
  return std::string(out, n);
}

std::string CompactNumber(float value) {
  std::string text = FormatNumber(value);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string FormatLong(int32_t value) {
  const int64_t wide = value;
  return std::string(wide < 0 ? "-" : " ").append(std::to_string(wide < 0 ? -wide : wide));
}

float NumericValue(std::string_view text) {
  // Copy the longest leading number into a clean text, so that strtof never
  // sees anything but sign, digits, point and exponent (no hex, no "inf").
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.push_back(text[i++]);
  bool any_digit = false;
  while (i < text.size() && IsDigit(text[i])) number.push_back(text[i++]), any_digit = true;
  if (i < text.size() && text[i] == '.') {
    number.push_back(text[i++]);
    while (i < text.size() && IsDigit(text[i])) number.push_back(text[i++]), any_digit = true;
  }
  if (!any_digit) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent.push_back(text[j++]);
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) exponent.push_back(text[j++]);
      number += exponent;
    }
  }
  // strtof saturates to +-inf or goes to 0 for exponents out of range.
  return std::strtof(number.c_str(), nullptr);
}

int TenthsDigit(float r) {
  if (!(r >= 0 && r < 1)) {
    const std::string text = FormatNumber(r);
    const size_t point = text.find('.');
    if (point == std::string::npos || text.find('E') != std::string::npos || point + 1 >= text.size()) return 0;
    return text[point + 1] - '0';
  }
  // Below 0.09 the 7-digit value never reaches 0.1, whatever the form.
  if (r < 0.09f) return 0;
  // From 0.0625 on, r is a whole multiple of 2^-27, so r x 10^7 = m x 78125 / 2^20
  // exactly and the rounding can be done on integers, ties to even as printf does.
  const uint64_t m = static_cast<uint64_t>(std::ldexp(static_cast<double>(r), 27));
  const uint64_t q = m * 78125u;  // r x 10^7 x 2^20
  auto round_shift = [](uint64_t value, int shift) {
    const uint64_t whole = value >> shift;
    const uint64_t rest = value & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (shift - 1);
    return whole + ((rest > half || (rest == half && (whole & 1))) ? 1 : 0);
  };
  if (q < (uint64_t{1000000} << 20)) {
    // r < 0.1: seven digits from the hundredths on; only a round-up to .1 shows.
    return round_shift(q * 10, 20) >= 10000000u ? 1 : 0;
  }
  const uint64_t n = round_shift(q, 20);  // r rounded to 7 places, x 10^7
  if (n >= 10000000u) return 0;           // rounds to 1: " 1"
  return static_cast<int>(n / 1000000u);
}

}  // namespace talvanor
