// The program's pseudo-random generator: a 24-bit linear congruential state.
// The battle rules keep the same constants in battle/rules/random_digit.h,
// because they include nothing from outside their folder; the rules' tests
// check both against each other draw for draw.
#pragma once

#include <cstdint>

namespace talvanor {

class Rng {
 public:
  static constexpr uint32_t kStartState = 0x50000;
  static constexpr uint32_t kMultiplier = 16598013;
  static constexpr uint32_t kIncrement = 12820163;
  static constexpr uint32_t kStateMask = 0xFFFFFF;

  // Advances the state and gives state / 2^24.
  float Random() {
    state_ = (state_ * kMultiplier + kIncrement) & kStateMask;
    return static_cast<float>(state_) * (1.0f / 16777216.0f);
  }
  // n > 0: as Random(); n == 0: the last value again; n < 0: reseed from n's bits, then advance.
  float RandomOf(float n);
  void SeedRandom(double x);

  uint32_t state() const { return state_; }
  void set_state(uint32_t s) { state_ = s & kStateMask; }

 private:
  uint32_t state_ = kStartState;
};

}  // namespace talvanor
