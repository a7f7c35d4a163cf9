#include "wartool/evolver/climb_chart.h"

#include <gtest/gtest.h>
#include <png.h>

#include <map>

#include "tests/support/test_support.h"

namespace talvanor::wartool {
namespace {

constexpr uint32_t kLightMagentaRgb = 0xFF55FF, kLightGreenRgb = 0x55FF55, kYellowRgb = 0xFFFF55, kLightCyanRgb = 0x55FFFF, kBlueRgb = 0x0000AA;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  uint32_t At(int x, int y) const {
    const size_t i = 3 * (static_cast<size_t>(y) * width + x);
    return rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2];
  }
};

Picture Read(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  return picture;
}

// The highest pixel of a colour in each column that has one.
std::map<int, int> TopOf(const Picture& picture, uint32_t colour) {
  std::map<int, int> top;
  for (int x = 0; x < picture.width; ++x) {
    for (int y = 0; y < picture.height; ++y) {
      if (picture.At(x, y) == colour) {
        top[x] = y;
        break;
      }
    }
  }
  return top;
}

EvolveResult Climb(std::vector<ClimbPoint> points, double seconds) {
  EvolveResult result;
  result.climb = std::move(points);
  if (!result.climb.empty()) {
    result.status.start_score = result.climb.front().score;
    result.status.best_score = result.climb.back().score;
  }
  result.status.seconds = seconds;
  return result;
}

// The climb as steps that only rise, from the start (marked apart) across the
// whole run, in the game's colours under the game's blue title.
TEST(ClimbChartTest, StepsUpAtEachImprovementAcrossTheRun) {
  talvanor::testing::ScratchDir dir;
  const EvolveResult result = Climb({{0, 40.5, 20, 0}, {12, 47.25, 95, 96}, {30, 52.0, 200, 240}}, 300);
  WriteClimbChart(dir.path() / "climb.png", result, {"bastion.war", "the suite standard", 1});
  const Picture picture = Read(dir.Read("climb.png"));
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 400);

  const std::map<int, int> line = TopOf(picture, kLightGreenRgb);
  ASSERT_GT(line.size(), 300u) << "the line runs from the start's score to the end of the run";
  // Three levels, each higher than the one before, left to right.
  std::vector<int> levels;
  for (const auto& [x, y] : line) {
    if (levels.empty() || std::abs(levels.back() - y) > 3) levels.push_back(y);
  }
  ASSERT_GE(levels.size(), 3u);
  for (size_t i = 1; i < levels.size(); ++i) EXPECT_LT(levels[i], levels[i - 1]) << i;
  EXPECT_EQ(TopOf(picture, kLightCyanRgb).size(), 5u) << "the start's mark";
  EXPECT_GE(TopOf(picture, kYellowRgb).size(), 10u) << "the improvements' marks and the figures";
  EXPECT_EQ(picture.At(14, 14), kBlueRgb) << "the title's box";
}

// The archive's armies as rings where and when they were found; one
// estimated above the best exact score still fits on the chart.
TEST(ClimbChartTest, ShowsTheArchive) {
  talvanor::testing::ScratchDir dir;
  EvolveResult result = Climb({{0, 40.5, 0, 0}, {12, 47.25, 95, 96}}, 300);
  result.archive = {{ArmyFile{}, 44, 60, "kept"}, {ArmyFile{}, 58, 240, "kept"}};
  WriteClimbChart(dir.path() / "archive.png", result, {"bastion.war", "the hill ladder", 1});
  const Picture picture = Read(dir.Read("archive.png"));
  const std::map<int, int> rings = TopOf(picture, kLightMagentaRgb);
  ASSERT_EQ(rings.size(), 14u) << "two rings 7 pixels wide";
  const int first_x = rings.begin()->first, last_x = rings.rbegin()->first;
  EXPECT_NEAR(last_x - first_x, 180 * (640 - 12 - 6 * 8 - 8 - 3 * 8) / 300 + 6, 2) << "3 minutes apart";
  const std::map<int, int> line = TopOf(picture, kLightGreenRgb);
  int highest_line = 400;
  for (const auto& [x, y] : line) highest_line = std::min(highest_line, y);
  EXPECT_LT(rings.rbegin()->second, highest_line) << "the estimate of 58 above the best 47.25";
  EXPECT_GT(rings.rbegin()->second, 60) << "inside the plot";
}

// A run stopped before its start army was scored still gets its picture:
// the axes without a line.
TEST(ClimbChartTest, RunWithoutScoresGivesAnEmptyChart) {
  talvanor::testing::ScratchDir dir;
  WriteClimbChart(dir.path() / "empty.png", Climb({}, 4), {"bastion.war", "the suite standard", 1});
  const Picture picture = Read(dir.Read("empty.png"));
  ASSERT_EQ(picture.width, 640);
  EXPECT_TRUE(TopOf(picture, kLightGreenRgb).empty());
}

}  // namespace
}  // namespace talvanor::wartool
