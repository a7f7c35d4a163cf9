// The clock's draws over runs of cells at once. The numbers drawn for an
// empty cell are never looked at, so the two draws of each of n cells in a
// row are one affine step of the state, s -> M_n s + I_n mod 2^24, as long
// as no first draw in the run is exactly 0 (that draw is repeated, not
// advanced). The generator passes the one state whose next number is 0 once
// every 2^24 steps; the run knows how far away it is and takes the cells one
// by one only when it lies inside the run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "battle/rules/random_digit.h"

namespace talvanor {

struct AffineStep {
  uint32_t multiplier = 1;
  uint32_t increment = 0;

  constexpr uint32_t operator()(uint32_t s) const { return (s * multiplier + increment) & kRandomMask; }
  // This step after `first`.
  constexpr AffineStep After(AffineStep first) const {
    return {(multiplier * first.multiplier) & kRandomMask, (multiplier * first.increment + increment) & kRandomMask};
  }
};

inline constexpr AffineStep kGeneratorStep{kRandomMultiplier, kRandomIncrement};

// The generator's step taken n times, by squaring.
constexpr AffineStep GeneratorSteps(uint32_t n) {
  AffineStep result;
  AffineStep square = kGeneratorStep;
  for (; n != 0; n >>= 1) {
    if (n & 1) result = square.After(result);
    square = square.After(square);
  }
  return result;
}

// How many steps from state 0 reach s. The generator runs through all 2^24
// states, and modulo 2^k through all 2^k, so the count is found one bit at a
// time: when the state reached so far agrees with s in its low k bits but not
// in bit k, 2^k more steps (a whole round modulo 2^k) put bit k right.
constexpr uint32_t StepsFromZero(uint32_t s) {
  uint32_t steps = 0;
  uint32_t reached = 0;                    // the state `steps` steps on from 0
  AffineStep round_of_bit = kGeneratorStep;  // 2^bit steps
  for (int bit = 0; bit < 24; ++bit) {
    if (((reached ^ s) >> bit) & 1) {
      reached = round_of_bit(reached);
      steps |= 1u << bit;
    }
    round_of_bit = round_of_bit.After(round_of_bit);
  }
  return steps;
}

// Single steps from s until the generator stands at the state whose next
// number is 0 (the one 2^24 - 1 steps on from 0).
constexpr uint32_t StepsToZeroDraw(uint32_t s) { return (kRandomMask - StepsFromZero(s)) & kRandomMask; }

class CellDraws {
 public:
  static constexpr int kMaxRun = 40;

  // State 0: the state before a 0 is the generator's last, 2^24 - 1 steps on.
  constexpr CellDraws() : state_(0), to_zero_draw_(kRandomMask) {}
  explicit constexpr CellDraws(uint32_t state) : state_(state & kRandomMask), to_zero_draw_(StepsToZeroDraw(state_)) {}

  constexpr uint32_t state() const { return state_; }

  // Whether no first draw of the next `cells` cells (any number) is exactly
  // 0, so that their draws may be taken with SkipClear.
  constexpr bool ClearFor(int cells) const {
    return (to_zero_draw_ & 1) != 0 || to_zero_draw_ >= static_cast<uint32_t>(2 * cells);
  }

  // The draws of the next n cells (0 <= n <= 40).
  constexpr void Skip(int n) {
    if (!ClearFor(n)) [[unlikely]] {
      for (int i = 0; i < n; ++i) state_ = CellRandomState(state_);
      to_zero_draw_ = StepsToZeroDraw(state_);
      return;
    }
    SkipClear(n);
  }

  // Skip for cells that ClearFor has found clear: one affine step.
  constexpr void SkipClear(int n) {
    state_ = kRuns[static_cast<std::size_t>(n)](state_);
    to_zero_draw_ = (to_zero_draw_ - static_cast<uint32_t>(2 * n)) & kRandomMask;
  }

 private:
  // kRuns[n]: the two draws of n cells.
  static constexpr std::array<AffineStep, kMaxRun + 1> kRuns = [] {
    std::array<AffineStep, kMaxRun + 1> runs{};
    const AffineStep cell = kGeneratorStep.After(kGeneratorStep);
    for (std::size_t n = 1; n < runs.size(); ++n) runs[n] = cell.After(runs[n - 1]);
    return runs;
  }();

  uint32_t state_;
  uint32_t to_zero_draw_;  // single steps until the state before a 0
};

}  // namespace talvanor
