/*
 * Checks the images generated by grfgen, which are built once per suite into a map from file name
 * to image words. Sprites are compared by their words and by the colours of their pixels drawn on
 * a blank Screen. Picture quarters are put together at the positions the game uses and then
 * inspected pixel by pixel.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/image_file.h"
#include "platform/screen.h"
#include "screenkit/pictures.h"
#include "tools/grfgen/game_images.h"

namespace talvanor::grfgen {
namespace {

class GrfgenTest : public ::testing::Test {
 protected:
  // Runs once before the suite's tests, so every test reads the same shared map.
  static void SetUpTestSuite() {
    for (auto& image : MakeGameImages()) images_[image.name] = std::move(image.words);
  }
  // The picture as the game shows it: its four quarters put on a screen.
  static Screen Show(const std::string& stem) {
    Screen s;
    const std::pair<const char*, Point> quarters[] = {
        {"01", At(1, 1)}, {"02", At(320, 1)}, {"03", At(1, 240)}, {"04", At(320, 240)}};
    // at throws if a quarter file is missing from the map.
    for (const auto& [ending, at] : quarters) s.PutImage(at, images_.at(stem + ending + ".grf"), PutAction::kCopy);
    return s;
  }
  static std::multiset<int> Colours(const std::vector<uint16_t>& sprite) {
    Screen s;
    s.PutImage(At(0, 0), sprite, PutAction::kCopy);
    std::multiset<int> colours;
    // Counts only the top-left 10 x 10 pixels, the size the buffer test requires of every sprite.
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) colours.insert(s.Pixel(x, y));
    return colours;
  }
  static std::string Name(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "grf%03d.grf", n);
    return name;
  }
  static inline std::map<std::string, std::vector<uint16_t>> images_;
};

TEST_F(GrfgenTest, EveryFileFitsItsBuffer) {
  // 42 sprite files plus 16 quarter files.
  EXPECT_EQ(images_.size(), 42u + 16u);
  for (const auto& [name, words] : images_) {
    const bool sprite = name.starts_with("grf");
    // The first two words hold the width and height: 10 x 10 for a sprite, 320 x 240 for a
    // quarter.
    EXPECT_EQ(words[0], sprite ? 10 : 320) << name;
    EXPECT_EQ(words[1], sprite ? 10 : 240) << name;
    // The encoded size less 7 bytes must fit two bytes per word of the sprite or quarter buffer.
    EXPECT_LE(EncodeImageFile(words).size() - 7, 2 * (sprite ? kSpriteWords : kQuadrantWords)) << name;
  }
}

TEST_F(GrfgenTest, PiecesAreDistinctAndTheArmiesTellApart) {
  std::set<std::vector<uint16_t>> seen;
  for (int kind = 1; kind <= 18; ++kind) {
    for (bool south : {false, true}) {
      // Kind k's north sprite is file number k and its south sprite is file number k + 50.
      // Inserting into the set fails on any duplicate.
      const auto& sprite = images_.at(Name(kind + (south ? 50 : 0)));
      EXPECT_TRUE(seen.insert(sprite).second) << "kind " << kind << " looks like another piece";
      const auto colours = Colours(sprite);
      const size_t blue = colours.count(1) + colours.count(9) + colours.count(11);
      const size_t red = colours.count(4) + colours.count(12);
      // South sprites must show more red (4, 12) than blue (1, 9, 11), and north sprites the
      // opposite.
      EXPECT_GT(south ? red : blue, south ? blue : red) << "kind " << kind << (south ? " south" : " north");
    }
  }
}

TEST_F(GrfgenTest, BattlePictureLeavesTheMarkerColumnBlack) {
  const Screen s = Show("batscr");
  // Columns 90..99 over rows 35..434 must be black in the assembled battle picture.
  for (int y = 35; y <= 434; ++y)
    for (int x = 90; x <= 99; ++x) ASSERT_EQ(s.Pixel(x, y), 0) << x << "," << y;
  // The row marker shows there: its pixels are not all 0.
  EXPECT_GT(Colours(images_.at("grf101.grf")).count(14), 0u);
}

}  // namespace
}  // namespace talvanor::grfgen
