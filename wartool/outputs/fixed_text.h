// Numbers and fields as the tables, pictures and CSV files print them.
#pragma once

#include <charconv>
#include <cstdio>
#include <string>

namespace talvanor::wartool {

inline std::string Fixed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A double in its shortest form that reads back exactly.
inline std::string ExactNumber(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// A CSV field in quotes, inner quotes doubled.
inline std::string CsvField(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace talvanor::wartool
