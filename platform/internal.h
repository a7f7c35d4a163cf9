// Small helpers shared by the platform's own source files.
#pragma once

#include <chrono>
#include <cstdint>

namespace talvanor {

// Real time in nanoseconds, for throttling and the real clock.
inline int64_t SteadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace talvanor
