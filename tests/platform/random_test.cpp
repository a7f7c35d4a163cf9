#include "platform/random.h"

#include <gtest/gtest.h>

#include <bit>

#include "platform/number_format.h"

namespace talvanor {
namespace {

TEST(Rng, FirstValueFromTheStartState) {
  Rng rng;
  EXPECT_EQ(rng.state(), 0x50000u);
  const float r = rng.Random();
  EXPECT_EQ(rng.state(), 11837123u);
  EXPECT_EQ(FormatNumber(r), " .7055475");
  EXPECT_EQ(r, 11837123.0f / 16777216.0f);
}

TEST(Rng, StateWrapsAtTwentyFourBits) {
  Rng rng;
  rng.set_state(0xFFFFFF);
  rng.Random();
  EXPECT_EQ(rng.state(), (0xFFFFFFull * 16598013u + 12820163u) % (1u << 24));
}

TEST(Rng, RandomOfZeroRepeatsAndPositiveAdvances) {
  Rng rng;
  const float first = rng.RandomOf(1);
  EXPECT_EQ(rng.RandomOf(0), first);
  EXPECT_EQ(rng.RandomOf(0), first);
  EXPECT_EQ(rng.state(), 11837123u);
  rng.RandomOf(5.5f);
  EXPECT_NE(rng.state(), 11837123u);
}

TEST(Rng, NegativeArgumentReseedsFromItsBits) {
  // -1.0f is 0xBF800000: s = 0x0000 + 0x80 x 2^16 + 0xBF, then one step.
  Rng rng;
  const float r = rng.RandomOf(-1);
  const uint32_t seeded = 0x8000BF;
  EXPECT_EQ(rng.state(), (uint64_t{seeded} * 16598013u + 12820163u) % (1u << 24));
  EXPECT_EQ(r, static_cast<float>(rng.state()) / 16777216.0f);
  // The same argument always restarts the same sequence.
  Rng other;
  other.Random();
  EXPECT_EQ(other.RandomOf(-1), r);
  // -2.5f is 0xC0200000: the low 16 bits 0, bits 16-23 0x20, top byte 0xC0.
  rng.RandomOf(-2.5f);
  EXPECT_EQ(rng.state(), (uint64_t{0x2000C0} * 16598013u + 12820163u) % (1u << 24));
}

TEST(Rng, SeedRandomSetsTheMiddleBitsFromTheTopWords) {
  Rng rng;
  rng.set_state(0xABCDEF);
  // 45296.78 seconds: 0x40E61E18F5C28F5C; w3 = 0x40E6, w2 = 0x1E18.
  rng.SeedRandom(45296.78);
  const uint64_t bits = std::bit_cast<uint64_t>(45296.78);
  ASSERT_EQ(bits >> 32, 0x40E61E18u);
  EXPECT_EQ(rng.state(), ((0x40E6u ^ 0x1E18u) << 8) | 0xEFu);
  rng.SeedRandom(0.0);  // both words 0: only bits 0-7 survive
  EXPECT_EQ(rng.state(), 0xEFu);
}

}  // namespace
}  // namespace talvanor
