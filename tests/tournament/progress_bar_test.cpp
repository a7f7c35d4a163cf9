/*
 * Tests the tournament progress bar. ProgressBarLine must give the fixed 76-character scale,
 * ProgressBlocks must turn a start and a current list size into a block count, and DrawProgressBar
 * must paint those blocks onto a test machine's screen. The formula cases and the clamped cases
 * share one parameterised test, and DrawProgressBarTest counts colour-4 block cells on
 * kProgressRow.
 */
#include "tournament/progress_bar.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tests/tournament/text_cells.h"

namespace talvanor {
namespace {

using testing::CellChar;
using testing::CellColour;
using testing::RowText;

// Indices are 0-based and screen columns 1-based, so index 14 is column 15 and index 64 is column
// 65.
TEST(ProgressBarLine, IsTheScaleFromColumn15To65) {
  const std::string line = ProgressBarLine();
  ASSERT_EQ(line.size(), 76u);
  EXPECT_EQ(line.substr(0, 14), "Progress:   0%");
  EXPECT_EQ(line[14], '\xC3');  // column 15
  EXPECT_EQ(line[24], '\xC5');
  EXPECT_EQ(line.substr(38, 3), "50%");
  EXPECT_EQ(line[54], '\xC5');
  EXPECT_EQ(line[64], '\xB4');  // column 65
  EXPECT_EQ(line.substr(65), "100% < Done");
  // Counts every '\xC1' tick of the scale: 42 in all.
  EXPECT_EQ(std::count(line.begin(), line.end(), '\xC1'), 9 + 9 + 3 + 3 + 9 + 9);
}

// Floats, because a block count may be fractional, as in 12.5 or 49.75.
struct BlocksCase {
  float start, current, blocks;
};

void PrintTo(const BlocksCase& c, std::ostream* os) { *os << c.start << " -> " << c.current; }

// "From228To128": the two sizes of a case, as a test name.
std::string BlocksCaseName(const ::testing::TestParamInfo<BlocksCase>& info) {
  // Sizes are cut to whole numbers so the name stays a valid test name, e.g. 228 and 128 give
  // "From228To128".
  const auto whole = [](float size) { return std::to_string(static_cast<int>(size)); };
  return "From" + whole(info.param.start) + "To" + whole(info.param.current);
}

class ProgressBlocksTest : public ::testing::TestWithParam<BlocksCase> {};

TEST_P(ProgressBlocksTest, Count) {
  const auto& c = GetParam();
  EXPECT_FLOAT_EQ(ProgressBlocks(c.start, c.current), c.blocks) << c.start << " -> " << c.current;
}

// The cases fit 50 × (start − current) / (start − 28): from 228 to 128 this is 50 × 100 / 200 =
// 25, and from 428 to 328 it is 50 × 100 / 400 = 12.5.
INSTANTIATE_TEST_SUITE_P(Formula, ProgressBlocksTest,
                         ::testing::Values(BlocksCase{228, 128, 25},  // half the work above 28 bytes
                                           BlocksCase{228, 228, 0},   // nothing done yet
                                           BlocksCase{428, 328, 12.5f},
                                           BlocksCase{228, 29, 49.75f}),
                         BlocksCaseName);

// Sizes of 28 bytes or less: no division by zero, never past the scale.
INSTANTIATE_TEST_SUITE_P(Clamped, ProgressBlocksTest,
                         ::testing::Values(BlocksCase{28, 128, 0},    // no start measure
                                           BlocksCase{28, 28, 0},
                                           BlocksCase{228, 28, 50},   // no work left
                                           BlocksCase{228, 10, 50},   // would be 54.5
                                           BlocksCase{228, 0, 50},
                                           BlocksCase{10, 200, 50},   // start below 28
                                           BlocksCase{0, 0, 0},
                                           BlocksCase{128, 228, 0}),  // the list grew
                         BlocksCaseName);

class DrawProgressBarTest : public ::testing::Test {
 protected:
  testing::ScratchDir dir;
  std::unique_ptr<Machine> machine = Machine::ForTest(dir.path());
  const Screen& screen = machine->screen;

  // Columns 15 onwards that hold a block in colour 4.
  int Blocks() const {
    int n = 0;
    // Counts from column 15 and stops at the first cell that is not a colour-4 block, or at column
    // 80.
    while (kFirstBlockColumn + n <= 80 && CellChar(screen, kProgressRow, kFirstBlockColumn + n) == '\xB2' &&
           CellColour(screen, kProgressRow, kFirstBlockColumn + n) == 4)
      ++n;
    return n;
  }
};

TEST_F(DrawProgressBarTest, AFractionDrawsTheNextWholeBlock) {
  // 12.5 is drawn as 13 whole blocks, on columns 15 to 27, so column 28 keeps its tick in colour
  // 7.
  DrawProgressBar(*machine, 12.5f);
  EXPECT_EQ(Blocks(), 13);
  EXPECT_EQ(RowText(screen, kProgressRow, 1, 14), "Progress:   0%");
  EXPECT_EQ(CellColour(screen, kProgressRow, 1), 7);
  EXPECT_EQ(CellChar(screen, kProgressRow, 28), '\xC1');
  EXPECT_EQ(CellColour(screen, kProgressRow, 28), 7);
}

TEST_F(DrawProgressBarTest, HalfTheTournamentReachesTheMiddle) {
  // 25 blocks end at column 39 and cover the "5" of "50%", leaving "0%" at column 40.
  DrawProgressBar(*machine, ProgressBlocks(228, 128));
  EXPECT_EQ(Blocks(), 25);  // columns 15-39
  EXPECT_EQ(RowText(screen, kProgressRow, 40, 2), "0%");
}

TEST_F(DrawProgressBarTest, TheFinishedTournamentCoversTheRightEnd) {
  // 51 blocks reach column 65, one more than ProgressBlocks ever gives after clamping.
  DrawProgressBar(*machine, kFinishedTournamentBlocks);
  EXPECT_EQ(Blocks(), 51);  // columns 15-65
  EXPECT_EQ(RowText(screen, kProgressRow, 66, 11), "100% < Done");
}

TEST_F(DrawProgressBarTest, AClampedCountStopsBeforeTheRightEnd) {
  // Clamped to 50 blocks (columns 15 to 64), so the '\xB4' end of the scale at column 65 stays
  // visible.
  DrawProgressBar(*machine, ProgressBlocks(228, 0));
  EXPECT_EQ(Blocks(), 50);
  EXPECT_EQ(CellChar(screen, kProgressRow, 65), '\xB4');
}

TEST_F(DrawProgressBarTest, NoProgressDrawsNoBlock) {
  // With 0 blocks the row must equal the bare scale, so drawing changes nothing.
  DrawProgressBar(*machine, ProgressBlocks(228, 228));
  EXPECT_EQ(Blocks(), 0);
  EXPECT_EQ(RowText(screen, kProgressRow, 1, 76), ProgressBarLine());
}

}  // namespace
}  // namespace talvanor
