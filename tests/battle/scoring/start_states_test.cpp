#include "battle/scoring/start_states.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace talvanor::scoring {
namespace {

const StartStateWeights& Weights() {
  static const StartStateWeights weights;
  return weights;
}

TEST(StartStatesTest, WeightsCoverTheWholeDay) {
  uint64_t sum = 0;
  uint32_t low = UINT32_MAX;
  uint32_t high = 0;
  for (int k = 0; k < kStartStates; ++k) {
    sum += Weights().weight(k);
    low = std::min(low, Weights().weight(k));
    high = std::max(high, Weights().weight(k));
  }
  EXPECT_EQ(sum, kDayHundredths);
  // Every state can be reached, none much more often than another.
  EXPECT_EQ(low, 129u);
  EXPECT_EQ(high, 140u);
}

TEST(StartStatesTest, PinnedWeightsAndSeeds) {
  struct Case {
    int k;
    uint32_t weight;
    const char* seed;  // the earliest time of day that gives it
  };
  // Midnight seeds state 0; 2.00 s has the bits 0x4000 0000 0000 0000.
  const Case cases[] = {
      {0, 132, "0.00"},      {1, 132, "436.03"},    {2, 131, "388.03"},    {0x1234, 131, "906.34"},
      {0x4000, 139, "2.00"}, {0x8000, 131, "428.03"}, {65535, 131, "427.97"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Weights().weight(c.k), c.weight) << c.k;
    EXPECT_EQ(Weights().ReplaySeed(c.k), c.seed) << c.k;
  }
}

// The state a time of day gives, worked out by hand from the IEEE bits:
// bits 8-23 become (bits 48-63) XOR (bits 32-47) of the double.
TEST(StartStatesTest, SeedingTakesTheHighWordsOfTheWidenedTime) {
  for (float seconds : {0.0f, 0.01f, 43210.5f, 86399.99f, 12345.67f}) {
    const auto bits = std::bit_cast<uint64_t>(static_cast<double>(seconds));
    const uint32_t expected = static_cast<uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF) << 8;
    EXPECT_EQ(StateSeededBy(seconds), expected) << seconds;
  }
  EXPECT_EQ(StartState(1), 256u);
  EXPECT_EQ(StartState(65535), 0xFFFF00u);
}

TEST(StartStatesTest, EveryReplaySeedGivesItsState) {
  for (int k = 0; k < kStartStates; ++k) {
    const std::string seed = Weights().ReplaySeed(k);
    ASSERT_EQ(StartOfSeedText(seed), k) << seed;
  }
}

TEST(StartStatesTest, SeedTextsAreReadAsTheProgramReadsThem) {
  EXPECT_EQ(StartOfSeedText("0"), 0);
  EXPECT_EQ(StartOfSeedText("43210.5"), static_cast<int>(StateSeededBy(43210.5f) >> 8));
  // The program takes the seed as a single: a double between two singles
  // seeds as the nearest single.
  EXPECT_EQ(StartOfSeedText("0.1000000001"), StartOfSeedText("0.1"));
  for (const char* bad : {"", "abc", "1.5x", "inf", "nan"}) EXPECT_EQ(StartOfSeedText(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace talvanor::scoring
