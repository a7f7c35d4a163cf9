// Small helpers shared by the platform's own source files.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace talvanor {

// Real time in nanoseconds, for throttling and the real clock.
inline int64_t SteadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A-Z turned into a-z; DOS names compare without regard to case.
inline std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace talvanor
