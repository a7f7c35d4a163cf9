/*
 * Tests how sprite and picture files are loaded and shown. The fixture writes solid-colour images
 * as memory-image files in a scratch directory. Each image is sized so that the first word of a
 * loaded sprite, its width, tells which file filled the slot. The tests cover load order, the file
 * cache on later loads, which float codes map to a piece sprite, where a picture's four quarter
 * files land, and the DosError message each bad file raises.
 */
#include "screenkit/pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "platform/image_file.h"
#include "tests/support/test_support.h"

namespace talvanor {
namespace {

class PicturesTest : public ::testing::Test {
 protected:
  // Writes a w x h image of one colour as a memory-image file.
  void WriteImage(const std::string& name, int w, int h, int colour) {
    Screen s;
    s.DrawBox(At(0, 0), At(w - 1, h - 1), colour, true);
    // The buffer has exactly the size Screen::ImageWords gives for w x h, the size GetImage fills.
    std::vector<uint16_t> words(Screen::ImageWords(w, h));
    s.GetImage(At(0, 0), At(w - 1, h - 1), words);
    const auto bytes = EncodeImageFile(words);
    dir.Write(name, std::string(bytes.begin(), bytes.end()));
  }
  // Sprite n as a 1-pixel-high image n pixels wide, so each slot shows its file.
  void WriteAllSprites() {
    // With width n + 1, sprite 0's slot reads 1, which differs from the 0 that a slot never loaded
    // reads.
    for (int n : SpriteNumbers()) WriteImage(SpriteName(n), n + 1, 1, n % 16);
  }
  // Six special sprites plus piece codes 1..18 and 51..68 make 42 files, the read count the cache
  // test expects.
  static std::vector<int> SpriteNumbers() {
    std::vector<int> numbers = {0, 100, 101, 102, 103, 104};
    for (int n = 1; n <= 18; ++n) numbers.push_back(n);
    for (int n = 51; n <= 68; ++n) numbers.push_back(n);
    return numbers;
  }
  static std::string SpriteName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "grf%03d.grf", n);
    return name;
  }
  // Only a DosError is caught. If f returns normally, FAIL records the missing error, and any
  // other exception passes out of the test.
  void ExpectDosError(const std::function<void()>& f, const std::string& message) {
    try {
      f();
      FAIL() << "expected " << message;
    } catch (const DosError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }

  testing::ScratchDir dir;
  std::unique_ptr<Machine> m = Machine::ForTest(dir.path());
  Sprites sprites;
};

TEST_F(PicturesTest, EachSpriteFileGoesToItsOwnSlot) {
  WriteAllSprites();
  LoadSprites(*m, sprites);
  for (int n : SpriteNumbers()) EXPECT_EQ(sprites.slot(n)[0], n + 1) << "grf" << n;
  // The row marker comes from grf101 (width 102) and the south shell from grf102 (width 103).
  EXPECT_EQ(sprites.RowMarker()[0], 102);
  EXPECT_EQ(sprites.SouthShell()[0], 103);
}

TEST_F(PicturesTest, LaterStartsInTheProcessReadOnlyChangedSprites) {
  WriteAllSprites();
  LoadSprites(*m, sprites);
  EXPECT_EQ(m->file_cache.disk_reads(), 42u);
  Sprites again;  // the next program's own sprites
  LoadSprites(*m, again);
  // The second load on the same machine adds no disk reads, because the file cache supplies every
  // sprite.
  EXPECT_EQ(m->file_cache.disk_reads(), 42u);
  EXPECT_EQ(again.slot(57)[0], 58);

  WriteImage("grf057.grf", 9, 1, 4);  // another size
  Sprites third;
  LoadSprites(*m, third);
  // Rewriting grf057 costs exactly one more read, and grf056 still comes from the cache with its
  // old width 57.
  EXPECT_EQ(m->file_cache.disk_reads(), 43u);
  EXPECT_EQ(third.slot(57)[0], 9);
  EXPECT_EQ(third.slot(56)[0], 57);
}

TEST_F(PicturesTest, SpritesLoadInTheirFixedOrder) {
  // grf101 is the sixth file, grf001 the seventh: a bad grf101 stops the
  // loading before grf001 is read.
  WriteAllSprites();
  WriteImage("grf101.grf", 40, 40, 3);  // 804 bytes: too large for a sprite
  dir.Write("grf001.grf", "");
  ExpectDosError([&] { LoadSprites(*m, sprites); }, "Bad file mode");
  // The five sprites that load before grf101 were already in their slots when the error came.
  for (int n : {0, 100, 102, 103, 104}) EXPECT_EQ(sprites.slot(n)[0], n + 1);
  EXPECT_EQ(sprites.slot(1)[0], 0);
}

TEST_F(PicturesTest, MissingSpriteFileStopsTheProgram) {
  WriteAllSprites();
  std::filesystem::remove(dir.path() / "grf000.grf");
  ExpectDosError([&] { LoadSprites(*m, sprites); }, "File not found");
}

TEST_F(PicturesTest, PieceSpritesOnlyForWholePieceCodes) {
  for (float code : {1.f, 9.f, 18.f, 51.f, 59.f, 68.f}) {
    // Whole codes in 1..18 and 51..68 give the address of their own slot. Only addresses are
    // compared, so nothing needs loading.
    EXPECT_EQ(sprites.Piece(code), &sprites.slot(static_cast<int>(code))) << code;
  }
  // Zero, out-of-range, fractional, NaN and infinite codes all give nullptr.
  for (float code : {0.f, -1.f, 19.f, 50.f, 69.f, 100.f, 1.5f, 67.9f, std::numeric_limits<float>::quiet_NaN(),
                     std::numeric_limits<float>::infinity()}) {
    EXPECT_EQ(sprites.Piece(code), nullptr) << code;
  }
}

TEST_F(PicturesTest, QuartersArePutInTheirCornersInOrder) {
  m->screen.DrawBox(At(0, 0), At(639, 479), 7, true);
  for (int q = 1; q <= 4; ++q) WriteImage("pic0" + std::to_string(q) + ".grf", 320, 240, q);
  ShowQuadrantPicture(*m, "pic");
  struct Probe {
    int x, y, colour;
  };
  // Quarters go to (1, 1), (320, 1), (1, 240) and (320, 240), so each 320 x 240 quarter overlaps
  // the next by one column or row. (320, 1) reads 2 because quarter 2 is drawn after quarter 1 has
  // covered x 1..320, and (1, 240) reads 3 for the same reason. Column 0 and row 0 keep the grey
  // fill.
  for (const Probe& p : {Probe{0, 0, 7}, {1, 1, 1}, {319, 239, 1}, {320, 1, 2}, {639, 239, 2}, {1, 240, 3},
                         {319, 479, 3}, {320, 240, 4}, {639, 479, 4}, {0, 300, 7}, {300, 0, 7}}) {
    EXPECT_EQ(m->screen.Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
  }
}

TEST_F(PicturesTest, BadQuarterFiles) {
  for (int q = 1; q <= 4; ++q) WriteImage("pic0" + std::to_string(q) + ".grf", 320, 240, q);
  std::filesystem::remove(dir.path() / "pic03.grf");
  ExpectDosError([&] { ShowQuadrantPicture(*m, "pic"); }, "File not found");
  WriteImage("pic03.grf", 330, 240, 3);  // 40,324 bytes: more than a quarter buffer
  ExpectDosError([&] { ShowQuadrantPicture(*m, "pic"); }, "Bad file mode");
  WriteImage("pic03.grf", 320, 240, 3);
  WriteImage("pic02.grf", 330, 230, 2);  // fits the buffer but not the screen at (320, 1)
  // A 330-pixel width placed at x 320 would reach x 649, past the last screen column, 639.
  ExpectDosError([&] { ShowQuadrantPicture(*m, "pic"); }, "Illegal function call");
}

TEST_F(PicturesTest, TitleScreenTwiceGivesTheSameScreen) {
  for (int q = 1; q <= 4; ++q) WriteImage("tscr0" + std::to_string(q) + ".grf", 320, 240, q + 8);
  ShowTitleScreen(*m);
  const std::vector<uint8_t> first(m->screen.pixels(), m->screen.pixels() + 640 * 480);
  ShowTitleScreen(*m);
  EXPECT_EQ(first, std::vector<uint8_t>(m->screen.pixels(), m->screen.pixels() + 640 * 480));
  // (500, 400) lies in the fourth quarter, which was written in colour 4 + 8 = 12.
  EXPECT_EQ(m->screen.Pixel(500, 400), 12);
}

}  // namespace
}  // namespace talvanor
