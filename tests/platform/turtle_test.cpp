#include "platform/turtle.h"

#include <gtest/gtest.h>

#include "platform/number_format.h"

namespace talvanor {
namespace {

class TurtleTest : public ::testing::Test {
 protected:
  TurtleTest() {
    screen.SetScreen(ScreenMode::kMain);
    screen.set_pen(100, 100);
  }
  int Count(int colour) const {
    int n = 0;
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < Screen::kWidth; ++x) n += screen.Pixel(x, y) == colour;
    return n;
  }
  void ExpectPen(int x, int y) const {
    EXPECT_EQ(screen.pen_x(), x);
    EXPECT_EQ(screen.pen_y(), y);
  }
  Screen screen;
};

struct MoveCase {
  const char* commands;
  int x, y;  // the pen afterwards, from (100, 100) at scale 4
};

TEST_F(TurtleTest, MovesInEveryDirection) {
  const MoveCase cases[] = {
      {"u10", 100, 90}, {"D10", 100, 110}, {"l3", 97, 100},    {"r3", 103, 100},
      {"e2", 102, 98},  {"f2", 102, 102},  {"g2", 98, 102},    {"h2", 98, 98},
      {"u", 100, 99},   {"r 1 2", 112, 100}, {"U-5", 100, 105}, {"r2;d2;", 102, 102},
      {"m 300,200", 300, 200}, {"m+10,-20", 110, 80}, {"M-3 , 4", 97, 104},
  };
  for (const auto& c : cases) {
    screen.set_pen(100, 100);
    RunTurtle(screen, c.commands);
    EXPECT_EQ(screen.pen_x(), c.x) << c.commands;
    EXPECT_EQ(screen.pen_y(), c.y) << c.commands;
  }
}

TEST_F(TurtleTest, LinesIncludeBothEndsInTheDrawingColour) {
  screen.set_drawing_colour(4);
  RunTurtle(screen, "r5");
  EXPECT_EQ(Count(4), 6);
  for (int x = 100; x <= 105; ++x) EXPECT_EQ(screen.Pixel(x, 100), 4);
  RunTurtle(screen, "c2 f3");
  EXPECT_EQ(Count(2), 4);
  EXPECT_EQ(screen.Pixel(108, 103), 2);
  EXPECT_EQ(screen.drawing_colour(), 2);
}

TEST_F(TurtleTest, ScaleTruncatesTowardZero) {
  RunTurtle(screen, "s6 r5");  // 5 x 6 / 4 = 7.5 -> 7
  ExpectPen(107, 100);
  EXPECT_EQ(Count(15), 8);
  RunTurtle(screen, "u3");  // 4.5 -> 4
  ExpectPen(107, 96);
  RunTurtle(screen, "u-3");  // -4.5 -> -4, toward zero
  ExpectPen(107, 100);
  RunTurtle(screen, "bm+3,3");  // relative M is scaled too
  ExpectPen(111, 104);
  RunTurtle(screen, "bm 3,3");  // absolute M is not
  ExpectPen(3, 3);
  EXPECT_EQ(screen.turtle_scale(), 6);  // kept for the next string
  RunTurtle(screen, "s1 br3");
  ExpectPen(3, 3);
}

TEST_F(TurtleTest, PrefixBMovesWithoutDrawing) {
  RunTurtle(screen, "bu10");
  ExpectPen(100, 90);
  EXPECT_EQ(Count(15), 0);
  RunTurtle(screen, "bm" + FormatNumber(100) + "," + FormatNumber(25));
  ExpectPen(100, 25);
  EXPECT_EQ(Count(15), 0);
  RunTurtle(screen, "b r2 r2");  // the prefix holds for one move only
  EXPECT_EQ(Count(15), 3);
}

TEST_F(TurtleTest, LinesOffTheScreenAreClipped) {
  screen.set_pen(630, 5);
  RunTurtle(screen, "r20 bm 5,-3 d5");
  EXPECT_EQ(Count(15), 10 + 3);
  ExpectPen(5, 2);
}

// Long lines that cross the screen, start beyond it or miss it altogether:
// only their pixels on the screen are drawn.
TEST_F(TurtleTest, LongLinesDrawExactlyTheirPixelsOnTheScreen) {
  struct Case {
    int x, y;  // the pen before the commands
    const char* commands;
    int pixels;
  };
  const Case cases[] = {
      {-90000, 100, "m90000,100", Screen::kWidth},  // across the whole row
      {700, -5, "d600", 0},                         // beside the screen
      {-10, -10, "f30", 21},                        // enters at the corner: (0,0) to (20,20)
      {20, 20, "h99999", 21},                       // leaves at the corner
      {5, 470, "d99999", 10},                       // leaves at the bottom
  };
  for (const Case& c : cases) {
    screen.ClearScreen();
    screen.set_pen(c.x, c.y);
    RunTurtle(screen, c.commands);
    EXPECT_EQ(Count(15), c.pixels) << c.commands;
  }
}

TEST_F(TurtleTest, FillStopsAtTheBorderColour) {
  // A 9 x 9 outline of colour 10 with a gap-free border; fill its inside.
  RunTurtle(screen, "bm 50,50 c10 r8 d8 l8 u8 bm 54,54 p10,10");
  EXPECT_EQ(Count(10), 81);
  EXPECT_EQ(screen.Pixel(49, 54), 0);
  EXPECT_EQ(screen.drawing_colour(), 10);
  // Painting in another colour: every pixel that is not the border is taken,
  // whatever its colour, and diagonal gaps do not leak.
  RunTurtle(screen, "bm 200,200 c3 e4 f4 g4 h4 bm 204,199 c7 r0 bm 204,200 p5,3");
  EXPECT_EQ(Count(5), 7 + 2 * (5 + 3 + 1));
  EXPECT_EQ(screen.Pixel(204, 199), 5);
  EXPECT_EQ(screen.Pixel(201, 200), 5);
  EXPECT_EQ(screen.Pixel(200, 200), 3);
  EXPECT_EQ(screen.Pixel(199, 200), 0);
  EXPECT_EQ(screen.drawing_colour(), 5);
}

TEST_F(TurtleTest, FillOfTheWholeScreenNeedsNoRecursion) {
  RunTurtle(screen, "bm 320,240 p9,9");
  EXPECT_EQ(Count(9), 640 * 480);
  screen.set_pen(-5, 10);
  RunTurtle(screen, "p1,1");  // pen off the screen: nothing is filled
  EXPECT_EQ(Count(1), 0);
}

TEST_F(TurtleTest, MalformedCommandsAreIllegalFunctionCalls) {
  for (const char* bad : {"x", "u123456", "c", "s", "p3", "p3,", "m10", "m,5", "m10,", "u-", "1", ",", "a1"}) {
    try {
      RunTurtle(screen, bad);
      ADD_FAILURE() << '"' << bad << "\" accepted";
    } catch (const DosError& e) {
      EXPECT_STREQ(e.what(), "Illegal function call") << bad;
    }
  }
  EXPECT_NO_THROW(RunTurtle(screen, "u12345 \t d 1 2 3 4 5"));
}

}  // namespace
}  // namespace talvanor
