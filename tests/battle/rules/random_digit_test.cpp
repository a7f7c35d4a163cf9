#include "battle/rules/random_digit.h"
#include "battle/rules/cell_draws.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/number_format.h"
#include "platform/random.h"

namespace talvanor {
namespace {

// The clock acts on this for every visited cell of every click: it must be
// the digit printed after the point for every value the generator can give.
TEST(RandomDigit, IsTheFormattedTenthsDigitForEveryGeneratorState) {
  int mismatches = 0;
  for (uint32_t s = 0; s < (1u << 24); ++s) {
    const std::string text = FormatNumber(static_cast<float>(s) * (1.0f / 16777216.0f));
    int expected = 0;
    if (text.size() > 2 && text[1] == '.' && text.find('E') == std::string::npos) expected = text[2] - '0';
    if (RandomDigit(s) != expected && ++mismatches < 5) {
      ADD_FAILURE() << "state " << s << " formats as \"" << text << "\", RandomDigit gives " << RandomDigit(s);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The two draws of a cell as the program's generator makes them: Random(),
// then RandomOf(r1), which repeats r1 = 0 without advancing.
TEST(CellRandomState, MatchesTheGeneratorsTwoDraws) {
  uint32_t before_zero = 0;
  while (NextRandomState(before_zero) != 0) ++before_zero;
  std::vector<uint32_t> states = {0, Rng::kStartState, before_zero, kRandomMask};
  for (uint32_t s = 1; s < (1u << 24); s += 997) states.push_back(s);
  for (uint32_t s : states) {
    Rng rng;
    rng.set_state(s);
    const float r1 = rng.Random();
    rng.RandomOf(r1);
    ASSERT_EQ(CellRandomState(s), rng.state()) << "state " << s;
  }
  EXPECT_EQ(CellRandomState(before_zero), 0u) << "r1 = 0 is drawn again, not advanced";
  EXPECT_EQ(NextRandomState(Rng::kStartState), 11837123u);
}

}  // namespace
}  // namespace talvanor

namespace talvanor {
namespace {

// Runs of cells drawn at once give the states cell by cell gives, also when
// a run passes the state whose next number is 0.
TEST(CellDraws, RunsMatchCellByCell) {
  const uint32_t before_zero = GeneratorSteps(kRandomMask)(0);
  ASSERT_EQ(NextRandomState(before_zero), 0u);
  EXPECT_EQ(StepsToZeroDraw(before_zero), 0u);
  EXPECT_EQ(StepsToZeroDraw(0), kRandomMask);
  for (uint32_t steps : {0u, 1u, 2u, 255u, 0x50000u, 0x123457u, kRandomMask - 1, kRandomMask}) {
    EXPECT_EQ(StepsFromZero(GeneratorSteps(steps)(0)), steps);
  }
  std::vector<uint32_t> starts = {0, 1, Rng::kStartState, 0xABCDEF, kRandomMask};
  for (uint32_t back = 0; back < 100; ++back) starts.push_back(GeneratorSteps(kRandomMask - back)(0));
  for (uint32_t start : starts) {
    CellDraws draws(start);
    uint32_t expected = start;
    // Runs of every length, through the zero draw for the starts just before it.
    for (int n : {0, 1, 2, 3, 40, 5, 17, 1, 39, 8, 0, 13, 2, 40, 40}) {
      draws.Skip(n);
      for (int i = 0; i < n; ++i) expected = CellRandomState(expected);
      ASSERT_EQ(draws.state(), expected) << "start " << start << ", run of " << n;
    }
    EXPECT_EQ(CellDraws(draws.state()).state(), expected);
  }
}

}  // namespace
}  // namespace talvanor
