// The start states of a battle. A freshly started battle program seeds its
// 24-bit generator from the time of day: bits 8-23 change, bits 0-7 stay 0, so
// there are exactly 65,536 possible battles for two armies. Each state is
// weighted by how many hundredths of the day seed it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvanor::scoring {

inline constexpr int kStartStates = 65536;
// Hundredths of a second in a day: the time of day runs 0.00 .. 86399.99.
inline constexpr uint32_t kDayHundredths = 8'640'000;

// The generator state of start state number k (0 .. 65535).
inline uint32_t StartState(int k) { return static_cast<uint32_t>(k) << 8; }

// The start state a freshly started program reaches when seeded from `seed`
// (the program's start state 327680 with bits 8-23 replaced).
uint32_t StateSeededBy(double seed);

// The start state number a TALVANOR_SEED text gives a fresh battle program,
// read as the program reads it; std::nullopt when the program refuses it.
std::optional<int> StartOfSeedText(std::string_view text);

class StartStateWeights {
 public:
  // Walks the whole day once (8.64 million time values).
  StartStateWeights();

  // Hundredths of the day whose time value seeds state k.
  uint32_t weight(int k) const { return weight_[k]; }
  // The earliest time of the day that seeds state k, as a TALVANOR_SEED text
  // ("12.34"), checked to give state k.
  std::string ReplaySeed(int k) const;

 private:
  std::vector<uint32_t> weight_;
  std::vector<uint32_t> first_hundredth_;
};

}  // namespace talvanor::scoring
