#include "battle/scoring/start_states.h"

#include <cstdio>
#include <stdexcept>

#include "platform/machine.h"
#include "platform/random.h"

namespace talvanor::scoring {

uint32_t StateSeededBy(double seed) {
  Rng rng;
  rng.SeedRandom(seed);
  return rng.state();
}

std::optional<int> StartOfSeedText(std::string_view text) {
  double value = 0;
  try {
    value = MachineOptions::ParseSeed(std::string(text));
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
  // The machine hands the seed on as a time of day: a single, widened again.
  return static_cast<int>(StateSeededBy(static_cast<float>(value)) >> 8);
}

StartStateWeights::StartStateWeights() : weight_(kStartStates, 0), first_hundredth_(kStartStates, 0) {
  // Backwards, so that the earliest time of each state is the one kept.
  for (uint32_t h = kDayHundredths; h-- > 0;) {
    // The time of day as the program computes it: a whole number of
    // hundredths divided by 100 in single precision.
    const float seconds = static_cast<float>(h) / 100.0f;
    const int k = static_cast<int>(StateSeededBy(seconds) >> 8);
    ++weight_[k];
    first_hundredth_[k] = h;
  }
}

std::string StartStateWeights::ReplaySeed(int k) const {
  const uint32_t h = first_hundredth_[k];
  char text[32];
  std::snprintf(text, sizeof text, "%u.%02u", h / 100, h % 100);
  if (weight_[k] == 0 || StartOfSeedText(text) != k) {
    throw std::logic_error(std::string("the seed ") + text + " does not replay start state " + std::to_string(k));
  }
  return text;
}

}  // namespace talvanor::scoring
