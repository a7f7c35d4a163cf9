#include <gtest/gtest.h>

#include <string>

#include "wartool/outputs/picture_canvas.h"
#include "wartool/outputs/rank_output.h"

namespace talvanor::wartool {
namespace {

// From 2 to 100 armies every row has a line of lettering to itself, and the
// rank numbers above the columns keep a blank between them on every line.
TEST(HeatMapTest, RowLabelsAndColumnNumbersNeverTouch) {
  for (int armies = 2; armies <= 100; ++armies) {
    const HeatMapGrid grid = PlanHeatMap(armies);
    ASSERT_GE(grid.cell, kGlyphHeight) << armies << " armies";
    for (int c = 0; c < armies; ++c) {
      const int rank = c + 1;
      const int left = grid.HeadX(c, rank);
      EXPECT_GE(left, 0) << armies << " armies, column " << rank;
      EXPECT_LE(left + TextWidth(std::to_string(rank)), armies * grid.cell + kGlyphWidth) << armies << " armies";
      const int next = c + grid.head_lines;
      if (next >= armies) continue;
      ASSERT_EQ(grid.HeadLine(next), grid.HeadLine(c));
      EXPECT_GE(grid.HeadX(next, next + 1) - (left + TextWidth(std::to_string(rank))), kGlyphWidth / 2)
          << armies << " armies: columns " << rank << " and " << next + 1 << " touch";
    }
  }
  EXPECT_EQ(PlanHeatMap(9).head_lines, 1);
  EXPECT_TRUE(PlanHeatMap(9).figures);
  EXPECT_FALSE(PlanHeatMap(26).figures);
}

TEST(HeatMapTest, LabelsAreWholeNamesUpToTwentyCharacters) {
  struct Case {
    std::string file, label;
  };
  const Case cases[] = {
      {"balanced.war", "balanced"},
      {"tournament_entry_12.war", "tournament_entry_12"},        // 19: whole
      {"a_very_long_army_name_indeed.war", "a_very_long_army_na~"},  // cut, and says so
      {"noextension", "noextension"},
  };
  for (const Case& c : cases) EXPECT_EQ(HeatMapLabel(c.file), c.label) << c.file;
}

}  // namespace
}  // namespace talvanor::wartool
