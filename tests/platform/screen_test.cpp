#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/font.h"

namespace talvanor {
namespace {

// Counts the pixels of one colour in a rectangle.
int CountColour(const Screen& s, int x0, int y0, int x1, int y1, int colour) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += s.Pixel(x, y) == colour;
  return n;
}

// The text of row `row` as the glyphs on the screen show it, for the
// characters that have distinct glyphs.
char CharacterAt(const Screen& s, int row, int column) {
  for (int k = 0; k < 256; ++k) {
    const int ch = (k + 32) % 256;  // a blank cell reads as ' ', not as glyph 0
    bool same = true;
    for (int i = 0; i < 16 && same; ++i)
      for (int bit = 0; bit < 8 && same; ++bit) {
        const bool ink = s.Pixel((column - 1) * 8 + bit, (row - 1) * 16 + i) != 0;
        same = ink == bool(kFont8x16[ch * 16 + i] & (0x80 >> bit));
      }
    if (same) return static_cast<char>(ch);
  }
  return '?';
}

std::string RowText(const Screen& s, int row, int from, int count) {
  std::string text;
  for (int c = from; c < from + count; ++c) text.push_back(CharacterAt(s, row, c));
  return text;
}

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() { screen.SetScreen(ScreenMode::kMain); }
  Screen screen;
};

TEST_F(ScreenTest, SwitchingClearsAndResetsTextAndColours) {
  screen.SetTextColour(4);
  screen.DrawBox(At(0, 0), At(639, 479), 9, true);
  screen.PlaceCursor(5, 6);
  screen.set_turtle_scale(8);
  screen.SetScreen(ScreenMode::kHelp);
  EXPECT_EQ(screen.height(), 350);
  EXPECT_EQ(CountColour(screen, 0, 0, 639, 349, 0), 640 * 350);
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.text_colour(), 15);
  EXPECT_EQ(screen.drawing_colour(), 15);
  EXPECT_EQ(screen.turtle_scale(), 8);  // the turtle scale survives a switch
}

TEST_F(ScreenTest, PrintTextDrawsWholeCellsInTheTextColour) {
  screen.DrawBox(At(0, 0), At(100, 40), 9, true);
  screen.SetTextColour(12);
  screen.PlaceCursor(2, 3);
  screen.PrintText("M", false);
  // Cell (2, 3) covers pixels 16-23 x 16-31: glyph rows in colour 12, the rest 0.
  for (int i = 0; i < 16; ++i)
    for (int bit = 0; bit < 8; ++bit) {
      const int expected = (kFont8x16['M' * 16 + i] & (0x80 >> bit)) ? 12 : 0;
      ASSERT_EQ(screen.Pixel(16 + bit, 16 + i), expected) << "row " << i << " bit " << bit;
    }
  EXPECT_EQ(screen.Pixel(24, 16), 9);  // the next cell is untouched
  EXPECT_EQ(screen.cursor_column(), 4);
  EXPECT_EQ(screen.cursor_row(), 2);
}

TEST_F(ScreenTest, HelpScreenUsesTheFourteenRowFont) {
  screen.SetScreen(ScreenMode::kHelp);
  screen.PlaceCursor(25, 1);
  screen.PrintText("\xDB", false);  // full block
  EXPECT_EQ(CountColour(screen, 0, 24 * 14, 7, 25 * 14 - 1, 15), 8 * 14);
  EXPECT_THROW(screen.PlaceCursor(26, 1), DosError);
}

TEST_F(ScreenTest, PrintNumberAddsOneBlankAndLineEndMovesToTheNextRow) {
  screen.PrintNumber(3, false);
  screen.PrintNumber(4, false);
  EXPECT_EQ(RowText(screen, 1, 1, 6), " 3  4 ");
  EXPECT_EQ(screen.cursor_column(), 7);
  screen.PrintNumber(7, true);
  EXPECT_EQ(RowText(screen, 1, 7, 3), " 7 ");
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 1);
  screen.PrintLong(-655, true);
  EXPECT_EQ(RowText(screen, 2, 1, 5), "-655 ");
}

TEST_F(ScreenTest, PrintingPastTheGridWrapsAndScrollsWithoutLeavingIt) {
  screen.PlaceCursor(30, 79);
  screen.PrintText("ABC", false);  // C goes to the next row: the screen scrolls
  EXPECT_EQ(screen.cursor_row(), 30);
  EXPECT_EQ(RowText(screen, 29, 79, 2), "AB");
  EXPECT_EQ(RowText(screen, 30, 1, 1), "C");
  screen.PlaceCursor(30, 80);
  screen.PrintText("Z", true);
  EXPECT_EQ(screen.cursor_row(), 30);
  EXPECT_EQ(RowText(screen, 29, 80, 1), "Z");
}

TEST_F(ScreenTest, IllegalTextArguments) {
  EXPECT_THROW(screen.SetTextColour(16), DosError);
  EXPECT_THROW(screen.SetTextColour(-1), DosError);
  for (auto [row, column] : {std::pair{0, 1}, {31, 1}, {1, 0}, {1, 81}}) {
    try {
      screen.PlaceCursor(row, column);
      ADD_FAILURE() << row << "," << column << " accepted";
    } catch (const DosError& e) {
      EXPECT_STREQ(e.what(), "Illegal function call");
    }
  }
  screen.PlaceCursor(30, 80, 1);
  EXPECT_EQ(screen.cursor_row(), 30);
}

TEST_F(ScreenTest, FieldOriginIdiomFillsTheCellAndMovesThePen) {
  screen.SetTextColour(7);
  screen.PlotPoint(At(100, 25));
  EXPECT_EQ(screen.Pixel(100, 25), 7);
  EXPECT_EQ(screen.drawing_colour(), 7);
  screen.DrawBox(Step(10, 10), Step(10, 10), 10, true);
  EXPECT_EQ(CountColour(screen, 110, 35, 120, 45, 10), 121);
  EXPECT_EQ(CountColour(screen, 0, 0, 639, 479, 10), 121);
  EXPECT_EQ(screen.pen_x(), 120);
  EXPECT_EQ(screen.pen_y(), 45);
  EXPECT_EQ(screen.drawing_colour(), 10);
}

TEST_F(ScreenTest, BoxOutlineIsTheSameWithCornersExchanged) {
  Screen other;
  other.SetScreen(ScreenMode::kMain);
  screen.DrawBox(At(5, 5), At(1, 1), 4, false);
  other.DrawBox(At(1, 1), At(5, 5), 4, false);
  EXPECT_EQ(std::vector<uint8_t>(screen.pixels(), screen.pixels() + 640 * 480),
            std::vector<uint8_t>(other.pixels(), other.pixels() + 640 * 480));
  EXPECT_EQ(CountColour(screen, 1, 1, 5, 5, 4), 16);
  EXPECT_EQ(screen.Pixel(3, 3), 0);
  EXPECT_EQ(screen.pen_x(), 1);
}

TEST_F(ScreenTest, BoxesClipAtTheEdgeAndClampColours) {
  screen.DrawBox(At(630, 470), At(700, 500), 20, true);
  EXPECT_EQ(CountColour(screen, 630, 470, 639, 479, 15), 100);
  EXPECT_EQ(screen.pen_x(), 700);
  screen.DrawBox(At(-5, -5), At(3, 3), 2, false);
  EXPECT_EQ(CountColour(screen, 0, 0, 639, 479, 2), 7);  // only the right and bottom sides show
  screen.PlotPoint(At(-1, 900));                          // off the screen: only the pen moves
  EXPECT_EQ(screen.pen_y(), 900);
}

TEST_F(ScreenTest, FloatCoordinatesRoundTiesToEven) {
  EXPECT_EQ(RoundCoordinate(12.5f), 12);
  EXPECT_EQ(RoundCoordinate(13.5f), 14);
  EXPECT_EQ(RoundCoordinate(-2.5f), -2);
  EXPECT_EQ(RoundCoordinate(7.6f), 8);
  screen.PlotPoint(At(12.5f, 13.5f));
  EXPECT_EQ(screen.Pixel(12, 14), 15);
}

TEST_F(ScreenTest, GetImageUsesThePlanarLayout) {
  // Ten pixels of colours 0-9 in one row, then a second row of colour 15.
  for (int x = 0; x < 10; ++x) screen.DrawBox(At(200 + x, 100), At(200 + x, 100), x, true);
  screen.DrawBox(At(200, 101), At(209, 101), 15, true);
  std::vector<uint16_t> buffer(Screen::ImageWords(10, 2), 0xAAAA);
  ASSERT_EQ(buffer.size(), 2u + 8u);  // 4 + 2 x 8 bytes
  screen.GetImage(At(209, 101), Step(-9, -1), buffer);
  EXPECT_EQ(buffer[0], 10);
  EXPECT_EQ(buffer[1], 2);
  // Row 0: plane k holds bit k of the colours 0..9, leftmost pixel in bit 7.
  // plane 0: 0101010101 -> 0x55 0x40; plane 1: 0011001100 -> 0x33 0x00;
  // plane 2: 0000111100 -> 0x0F 0x00; plane 3: 0000000011 -> 0x00 0xC0.
  // The bytes lie little-endian in the words, as in DOS memory.
  const std::vector<uint16_t> row0 = {0x4055, 0x0033, 0x000F, 0xC000};
  const std::vector<uint16_t> row1 = {0xC0FF, 0xC0FF, 0xC0FF, 0xC0FF};
  EXPECT_EQ(std::vector<uint16_t>(buffer.begin() + 2, buffer.begin() + 6), row0);
  EXPECT_EQ(std::vector<uint16_t>(buffer.begin() + 6, buffer.begin() + 10), row1);

  std::vector<uint16_t> too_small(buffer.size() - 1);
  EXPECT_THROW(screen.GetImage(At(200, 100), At(209, 101), too_small), DosError);
  EXPECT_THROW(screen.GetImage(At(635, 0), At(640, 1), buffer), DosError);
}

TEST_F(ScreenTest, PutImageCopiesAndXorTwiceRestores) {
  for (int x = 0; x < 13; ++x) screen.DrawBox(At(x, 0), At(x, 6), x + 1, true);
  std::vector<uint16_t> image(Screen::ImageWords(13, 7));
  screen.GetImage(At(0, 0), At(12, 6), image);

  screen.DrawBox(At(300, 200), At(340, 240), 6, true);
  const std::vector<uint8_t> before(screen.pixels(), screen.pixels() + 640 * 480);
  screen.PutImage(At(305, 205), image, PutAction::kXor);
  EXPECT_EQ(screen.Pixel(305, 205), 6 ^ 1);
  EXPECT_EQ(screen.Pixel(317, 211), 6 ^ 13);
  screen.PutImage(At(305, 205), image, PutAction::kXor);
  EXPECT_EQ(std::vector<uint8_t>(screen.pixels(), screen.pixels() + 640 * 480), before);

  // The 3 bits after the 13th pixel of each strip are ignored when put.
  for (int row = 0; row < 7; ++row)
    for (int plane = 0; plane < 4; ++plane) image[(4 + row * 8 + plane * 2 + 1) / 2] |= 0x0700;
  screen.DrawBox(At(600, 400), At(639, 479), 5, true);
  screen.PlotPoint(At(600, 400));
  screen.PutImage(Step(10, 10), image, PutAction::kCopy);
  EXPECT_EQ(screen.pen_x(), 610);
  for (int x = 0; x < 13; ++x) EXPECT_EQ(screen.Pixel(610 + x, 416), x + 1);
  EXPECT_EQ(screen.Pixel(623, 416), 5);
}

TEST_F(ScreenTest, PutImageRefusesImagesNotWhollyOnTheScreen) {
  std::vector<uint16_t> image(Screen::ImageWords(10, 10));
  screen.GetImage(At(0, 0), At(9, 9), image);
  EXPECT_NO_THROW(screen.PutImage(At(630, 470), image, PutAction::kCopy));
  for (Point p : {At(631, 0), At(0, 471), At(-1, 0), At(0, -1)}) {
    EXPECT_THROW(screen.PutImage(p, image, PutAction::kCopy), DosError) << p.x << "," << p.y;
  }
  // A header that promises more than the buffer holds is never read past.
  std::vector<uint16_t> lying = {100, 100, 0, 0};
  EXPECT_THROW(screen.PutImage(At(0, 0), lying, PutAction::kCopy), DosError);
}

TEST_F(ScreenTest, RunsClipToTheScreenAndClampColours) {
  struct Case {
    int y, x0, x1, colour;
    int shown_colour, pixels;  // the pixels that take the shown colour
  };
  const Case cases[] = {
      {10, 5, 9, 3, 3, 5},          // both ends included
      {10, -20, 2, 4, 4, 3},        // clipped on the left
      {479, 630, 900, 20, 15, 10},  // clipped on the right, colour clamped
      {0, 7, 7, -3, 0, 1},          // colour clamped to 0
      {480, 0, 639, 5, 5, 0},       // below the screen
      {-1, 0, 639, 6, 6, 0},        // above the screen
      {10, 9, 5, 7, 7, 0},          // reversed ends: nothing
  };
  for (const Case& c : cases) {
    Screen s;
    s.SetScreen(ScreenMode::kMain);
    s.DrawBox(At(0, 0), At(639, 479), 9, true);
    const uint64_t g = s.generation();
    s.SetRun(c.y, c.x0, c.x1, c.colour);
    EXPECT_EQ(CountColour(s, 0, 0, 639, 479, c.shown_colour), c.pixels) << "row " << c.y << " from " << c.x0;
    EXPECT_EQ(s.generation() > g, c.pixels > 0) << "row " << c.y << " from " << c.x0;
  }
}

TEST_F(ScreenTest, EveryPixelChangeIsSeen) {
  uint64_t g = screen.generation();
  screen.PrintText("x", false);
  EXPECT_GT(screen.generation(), g);
  g = screen.generation();
  screen.DrawBox(At(0, 0), At(1, 1), 3, false);
  EXPECT_GT(screen.generation(), g);
  g = screen.generation();
  std::vector<uint16_t> image(Screen::ImageWords(2, 2));
  screen.GetImage(At(0, 0), At(1, 1), image);
  screen.PutImage(At(5, 5), image, PutAction::kCopy);
  EXPECT_GT(screen.generation(), g);
}

TEST(VgaPalette, IsTheDefaultSixteenColours) {
  EXPECT_EQ(kVgaPalette[0], 0x000000u);
  EXPECT_EQ(kVgaPalette[6], 0xAA5500u);  // brown, not dark yellow
  EXPECT_EQ(kVgaPalette[9], 0x5555FFu);
  EXPECT_EQ(kVgaPalette[15], 0xFFFFFFu);
}

}  // namespace
}  // namespace talvanor
