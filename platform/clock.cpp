#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/internal.h"
#include "platform/types.h"

namespace talvanor {
namespace {

// Longest single sleep: the machine services the window between slices.
constexpr int64_t kSliceNs = 2'000'000;

}  // namespace

float Clock::SecondsSinceMidnight() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto since_second = now - std::chrono::system_clock::from_time_t(t);
  const int hundredths = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_second).count() / 10);
  const int64_t total =
      ((int64_t{local.tm_hour} * 60 + local.tm_min) * 60 + local.tm_sec) * 100 + hundredths;
  return static_cast<float>(total) / 100.0f;
}

RealClock::RealClock() : origin_ns_(SteadyNowNs()) {}

int64_t RealClock::NowPit() const {
  const int64_t ns = SteadyNowNs() - origin_ns_;
  // Split so that the product stays within 64 bits for days of running.
  return ns / 1'000'000'000 * kPitHz + ns % 1'000'000'000 * kPitHz / 1'000'000'000;
}

void RealClock::SleepUntil(int64_t pit) {
  const int64_t left_pit = pit - NowPit();
  if (left_pit <= 0) return;
  if (left_pit >= kPitHz) {  // far off: one slice, without overflowing the conversion
    std::this_thread::sleep_for(std::chrono::nanoseconds(kSliceNs));
    return;
  }
  const int64_t left_ns = left_pit * 1'000'000'000 / kPitHz + 1;
  std::this_thread::sleep_for(std::chrono::nanoseconds(left_ns < kSliceNs ? left_ns : kSliceNs));
}

}  // namespace talvanor
