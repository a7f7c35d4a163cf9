/*
 * Tests the screen lettering routines on a headless machine. DrawText puts each character on an
 * 8-pixel box of the box colour, draws letters as capitals, advances the caller's x and beeps once
 * per call when the sound flag is exactly 1. DrawNumber puts digits on black boxes 10 pixels
 * apart. Each test draws, then checks every pixel of a region against a set of lit pixels built
 * with AddLine, or checks the speaker's recorded tones.
 */
#include "screenkit/lettering.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

#include "tests/support/test_support.h"

namespace talvanor {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Adds every pixel of the inclusive rectangle from (x0, y0) to (x1, y1). Equal x ends or equal y
// ends give a one-pixel line, and an end below its start adds nothing.
void AddLine(Pixels& p, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) p.insert({x, y});
}

class LetteringTest : public ::testing::Test {
 protected:
  // Every pixel of the box [x0, x1] x [y0, y1] is `on` where listed and `off` elsewhere.
  void ExpectBox(int x0, int y0, int x1, int y1, const Pixels& lit, int on, int off) {
    // ASSERT stops at the first wrong pixel, so one bad glyph gives one message instead of
    // hundreds.
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        ASSERT_EQ(m->screen.Pixel(x, y), lit.count({x, y}) ? on : off) << "pixel " << x << "," << y;
  }
  // Every tone the speaker has recorded since the machine was made.
  std::vector<Tone> Tones() const { return m->speaker.TonesBetween(0, INT64_MAX); }

  testing::ScratchDir dir;
  std::unique_ptr<Machine> m = Machine::ForTest(dir.path());
};

TEST_F(LetteringTest, TwoLettersStandOnTouchingBoxesInCapitals) {
  float x = 110;
  DrawText(*m, x, 330, 14, 4, "al", 1);
  // Two characters of 8 pixels each: 110 + 2 * 8 = 126.
  EXPECT_EQ(x, 126);
  Pixels a, l;  // "A" from (110, 330), "L" from (118, 330)
  AddLine(a, 110, 330, 110, 340);
  AddLine(a, 115, 330, 115, 340);
  AddLine(a, 110, 330, 115, 330);
  AddLine(a, 110, 335, 115, 335);
  AddLine(l, 118, 330, 118, 340);
  AddLine(l, 118, 340, 123, 340);
  // Each box starts one pixel left of and above the glyph's origin. A's box spans 109..116 by
  // 329..341 and L's spans 117..124, so the two boxes touch with no gap.
  ExpectBox(109, 329, 116, 341, a, 14, 4);
  ExpectBox(117, 329, 124, 341, l, 14, 4);
  // Nothing outside the band.
  ExpectBox(108, 328, 125, 328, {}, 0, 0);
  ExpectBox(108, 342, 125, 342, {}, 0, 0);
  ExpectBox(108, 329, 108, 341, {}, 0, 0);
  ExpectBox(125, 329, 125, 341, {}, 0, 0);
}

TEST_F(LetteringTest, ArrowMarkIsRemovedByDrawingItInTheBoxColour) {
  float x = 390;
  DrawText(*m, x, 330, 14, 4, "#", 0);
  EXPECT_EQ(m->screen.Pixel(395, 335), 14);  // the arrow's shaft
  x = 390;
  // The same mark drawn with ink equal to the box colour 4 leaves the whole box in colour 4.
  DrawText(*m, x, 330, 4, 4, "#", 0);
  ExpectBox(389, 329, 396, 341, {}, 4, 4);
}

TEST_F(LetteringTest, BlankAndCharactersWithoutGlyphAreSolidBoxes) {
  m->screen.DrawBox(At(0, 0), At(639, 479), 7, true);
  float x = 20;
  DrawText(*m, x, 20, 14, 1, " !:", 0);
  // Three characters: 20 + 3 * 8 = 44. All three boxes, 19..42, come out in box colour 1 over the
  // grey fill.
  EXPECT_EQ(x, 44);
  ExpectBox(19, 19, 42, 31, {}, 1, 1);
}

TEST_F(LetteringTest, OneBeepPerCallOnlyWhenTheSoundFlagIsExactlyOne) {
  struct Case {
    float flag;
    std::string_view text;
    size_t tones;
  };
  for (const Case& c : {Case{1, "LONG TEXT", 2}, Case{1, "", 2}, Case{0, "AB", 0}, Case{2, "AB", 0},
                        Case{1.5f, "AB", 0}}) {
    testing::ScratchDir scratch;
    // Each case gets a new machine, so tones from earlier cases are not counted.
    m = Machine::ForTest(scratch.path());
    float x = 10;
    DrawText(*m, x, 10, 14, 4, c.text, c.flag);
    const auto tones = Tones();
    ASSERT_EQ(tones.size(), c.tones) << "flag " << c.flag;
    if (c.tones == 2) {
      EXPECT_EQ(tones[0].freq_hz, 1000);
      EXPECT_EQ(tones[1].freq_hz, 37);
    }
  }
}

TEST_F(LetteringTest, NumberDigitsOnBlackBoxes) {
  m->screen.DrawBox(At(0, 0), At(639, 479), 7, true);
  float x = 550;
  DrawNumber(*m, 150, x, 70);
  // Three digits of 10 pixels each: 550 + 3 * 10 = 580.
  EXPECT_EQ(x, 580);
  Pixels lit;
  AddLine(lit, 554, 70, 554, 77);  // 1: "br3 d5" at scale 6
  AddLine(lit, 560, 70, 567, 70);  // 5: "r5 l5 d2 r5 d3 l5"
  AddLine(lit, 560, 70, 560, 73);
  AddLine(lit, 560, 73, 567, 73);
  AddLine(lit, 567, 73, 567, 77);
  AddLine(lit, 560, 77, 567, 77);
  AddLine(lit, 570, 70, 577, 70);  // 0: "r5 d5 l5 u5"
  AddLine(lit, 577, 70, 577, 77);
  AddLine(lit, 570, 77, 577, 77);
  AddLine(lit, 570, 70, 570, 77);
  // The black boxes cover 548..579, while columns 547 and 580 keep the grey fill.
  ExpectBox(548, 68, 579, 78, lit, 14, 0);
  ExpectBox(547, 67, 547, 79, {}, 7, 7);
  ExpectBox(580, 67, 580, 79, {}, 7, 7);
  EXPECT_EQ(m->screen.turtle_scale(), 6);
}

TEST_F(LetteringTest, MinusSignIsDrawnAsZero) {
  float x = 100;
  DrawNumber(*m, -7, x, 100);
  // "-7" takes two 10-pixel places: 100 + 20 = 120.
  EXPECT_EQ(x, 120);
  float y0 = 300;
  DrawNumber(*m, 0, y0, 100);
  // The minus sign's place looks exactly like the digit 0 drawn at (300, 100).
  for (int dy = -2; dy <= 8; ++dy)
    for (int dx = -2; dx <= 9; ++dx)
      ASSERT_EQ(m->screen.Pixel(100 + dx, 100 + dy), m->screen.Pixel(300 + dx, 100 + dy));
}

}  // namespace
}  // namespace talvanor
