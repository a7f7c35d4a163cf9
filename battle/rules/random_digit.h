// The battle's random numbers in integer arithmetic. The generator is the
// game's 24-bit one, s -> (s x 16598013 + 12820163) mod 2^24, whose number is
// s / 2^24; the clock draws two numbers for every cell it visits and acts on
// the tenths digit of the second.
#pragma once

#include <cstdint>

namespace talvanor {

inline constexpr uint32_t kRandomMultiplier = 16598013;
inline constexpr uint32_t kRandomIncrement = 12820163;
inline constexpr uint32_t kRandomMask = 0xFFFFFF;

constexpr uint32_t NextRandomState(uint32_t s) { return (s * kRandomMultiplier + kRandomIncrement) & kRandomMask; }

// The state after the two draws of a visited cell. The second draw asks for
// "the next number after r1", and an r1 of exactly 0 gives 0 again without
// advancing; both draws are made from s at once, so the work is one multiply
// deep.
constexpr uint32_t CellRandomState(uint32_t s) {
  constexpr uint32_t kTwiceMultiplier = (kRandomMultiplier * kRandomMultiplier) & kRandomMask;
  constexpr uint32_t kTwiceIncrement = (kRandomMultiplier * kRandomIncrement + kRandomIncrement) & kRandomMask;
  const uint32_t first = NextRandomState(s);
  const uint32_t second = (s * kTwiceMultiplier + kTwiceIncrement) & kRandomMask;
  return first == 0 ? 0 : second;
}

// The tenths digit of s / 2^24 written with 7 significant digits, exact for
// every state. Below 0.1 (s < 1677722) the seven digits never round up to
// 0.1. From there the value has 7 places after the point, and its rounded
// tenths digit is floor((s x 10^7 + 2^23) / 2^24 / 10^6); no state ties at a
// digit boundary, and since 10s is whole the constant 2^23 / 10^6 = 8.39 may
// be taken as 8. (The multiplication by the test keeps a branch out of the
// clock's inner loop: the digit is as random as it gets.)
constexpr int RandomDigit(uint32_t s) { return static_cast<int>(((10 * s + 8) >> 24) * uint32_t{s >= 1677722}); }

}  // namespace talvanor
