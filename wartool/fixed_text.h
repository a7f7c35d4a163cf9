// A number printed with a printf format ("%6.2f"), for the tables and pictures.
#pragma once

#include <cstdio>
#include <string>

namespace talvanor::wartool {

inline std::string Fixed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace talvanor::wartool
