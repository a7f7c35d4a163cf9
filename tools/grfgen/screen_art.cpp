#include "tools/grfgen/screen_art.h"

#include <map>
#include <string>
#include <tuple>

#include "tools/grfgen/sprite_art.h"

namespace talvanor::grfgen {
namespace {

// A standing robot, 16 x 22 dots, in the colours of one army.
void DrawRobot(Painter& p, int x, int y, int scale, int dark, int body, int light) {
  const std::map<char, int> palette = {{'k', kBlack}, {'D', dark},      {'B', body},     {'L', light},
                                       {'W', kWhite}, {'y', kYellow},   {'g', kDarkGrey}, {'w', kLightGrey}};
  p.Stamp(x, y,
          {"......kkkk......", ".....kLLLLk.....", "....kLBBBBBk....", "....kBWkBWBk....",
           "....kBBBBBBk....", ".....kkkkkk.....", "...kkkDDDDkkk...", "..kBBBBBBBBBBk..",
           ".kBLBBBBBBBBLBk.", ".kBLBkyyyykBLBk.", ".kBBBkykkykBBBk.", ".kBBBkyyyykBBBk.",
           ".kgk.kBBBBk.kgk.", ".kwk.kDDDDk.kwk.", ".kgk.kBBBBk.kgk.", "..k..kDkkDk..k..",
           ".....kBkkBk.....", ".....kBkkBk.....", ".....kDkkDk.....", "....kkBkkBkk....",
           "...kgggkkgggk...", "...kkkkkkkkkk..."},
          palette, scale);
}

// Light text centred on x.
void PrintCentred(Painter& p, int cx, int y, std::string_view text, int c, int shadow) {
  p.Print(cx - static_cast<int>(text.size()) * 4, y, text, c, shadow);
}

// A sunk black well around a counter or a caption box.
void Well(Painter& p, int x0, int y0, int x1, int y1, int rim) {
  p.Bevel(x0, y0, x1, y1, kBlack, kDarkGrey, kWhite, 1, false);
  p.Frame(x0 + 1, y0 + 1, x1 - 1, y1 - 1, rim);
  p.Fill(x0 + 2, y0 + 2, x1 - 2, y1 - 2, kBlack);
}

// A word written downwards, one letter under the other.
void StackLetters(Painter& p, int x, int y, std::string_view word) {
  for (char c : word) {
    p.Print(x - 4, y, std::string(1, c), kWhite, kBlack);
    y += 18;
  }
}

}  // namespace

void DrawTitlePicture(Painter& p) {
  p.Fill(0, 0, 639, 479, kBlack);
  p.Fade(1, 28, 638, 320, kBlack, kBlue);
  p.Stars(1, 28, 638, 200, 7, 420);
  // The caption bar; "BATTLE MODULE" and the version go on it.
  p.Bevel(1, 1, 638, 27, kDarkGrey, kLightGrey, kBlack, 2);
  for (int x : {8, 628}) p.Rivet(x, 12);
  p.BigText(61, 38, "TALVANOR", 11, kYellow, kWhite, kBrown, kDarkGrey);
  PrintCentred(p, 320, 126, "- ROBOT ARMIES AT WAR -", kLightCyan, kBlue);

  // The battlefield in perspective between the two champions.
  const int top = 190, bottom = 312;
  for (int y = top; y <= bottom; ++y) {
    const int half = 70 + (y - top) * 100 / (bottom - top);
    p.Fill(320 - half, y, 320 + half, y, kGreen);
  }
  for (int i = -5; i <= 5; ++i) p.Line(320 + i * 14, top, 320 + i * 34, bottom, kLightGreen);
  for (int y = top, step = 6; y <= bottom; y += step, step += 3) {
    const int half = 70 + (y - top) * 100 / (bottom - top);
    p.Line(320 - half, y, 320 + half, y, kLightGreen);
  }
  struct Block {
    int x, y, c;
  };
  constexpr Block kPieces[] = {{290, 200, kLightBlue}, {326, 203, kLightBlue}, {346, 198, kBlue},
                               {252, 282, kLightRed},  {358, 290, kLightRed},  {306, 270, kRed}};
  for (const Block& b : kPieces) p.Bevel(b.x, b.y, b.x + 8, b.y + 6, b.c, kWhite, kBlack, 1);
  DrawRobot(p, 36, 150, 6, kBlue, kLightBlue, kLightCyan);
  DrawRobot(p, 508, 150, 6, kRed, kLightRed, kYellow);

  // The menu panel: the menu lines are drawn on it from y 330 to 442.
  p.Bevel(94, 318, 517, 454, kDarkGrey, kLightGrey, kBlack, 3);
  p.Fill(100, 324, 511, 448, kBlack);
  for (int x : {98, 511}) {
    p.Rivet(x, 321);
    p.Rivet(x, 449);
  }
  PrintCentred(p, 320, 461, "ARMIES DESIGNED BY PLAYERS, FOUGHT BY ROBOTS", kDarkGrey, -1);
}

void DrawBattlePicture(Painter& p) {
  p.Fill(0, 0, 639, 479, kBlack);
  // Banners in the armies' colours: north above the field, south below.
  p.Bevel(100, 1, 519, 31, kBlue, kLightBlue, kBlack, 2);
  p.Bevel(100, 437, 519, 478, kRed, kLightRed, kBlack, 2);
  // The frame round the field (the field itself is 110-509 x 35-434).
  p.Frame(108, 33, 511, 436, kDarkGrey);
  p.Frame(109, 34, 510, 435, kLightGrey);
  p.Fill(110, 35, 509, 434, kLightGreen);

  // Left: which way each army marches. The marker column x 90-99 stays black.
  p.Bevel(6, 36, 80, 200, kBlue, kLightBlue, kBlack, 2);
  p.Bevel(6, 270, 80, 434, kRed, kLightRed, kBlack, 2);
  StackLetters(p, 40, 44, "NORTH");
  p.Stamp(33, 140, {"...yy...", "...yy...", "...yy...", "yyyyyyyy", ".yyyyyy.", "..yyyy..", "...yy..."},
          {{'y', kYellow}}, 2);
  p.Stamp(33, 280, {"...yy...", "..yyyy..", ".yyyyyy.", "yyyyyyyy", "...yy...", "...yy...", "...yy..."},
          {{'y', kYellow}}, 2);
  StackLetters(p, 40, 338, "SOUTH");

  // Right: the counters (clicks at y 70, scores at 120 and 170).
  p.Bevel(522, 36, 637, 192, kDarkGrey, kLightGrey, kBlack, 2);
  const std::tuple<int, std::string_view, int> counters[] = {
      {70, "CLICKS", kLightGrey}, {120, "NORTH", kLightBlue}, {170, "SOUTH", kLightRed}};
  for (auto [cy, label, rim] : counters) {
    PrintCentred(p, 580, cy - 23, label, kWhite, kBlack);
    Well(p, 543, cy - 6, 616, cy + 12, rim);
  }
  // The piece that matters most: both key pieces, enlarged.
  p.Bevel(522, 206, 637, 316, kDarkGrey, kLightGrey, kBlack, 2);
  PrintCentred(p, 580, 214, "KEY PIECES", kYellow, kBlack);
  Screen scratch;
  Painter sp(scratch);
  for (auto [number, x] : {std::pair{9, 536}, std::pair{59, 584}}) {
    DrawSprite(sp, 0, 0, number);
    for (int dy = 0; dy < kSpriteSize; ++dy)
      for (int dx = 0; dx < kSpriteSize; ++dx)
        p.Fill(x + dx * 4, 240 + dy * 4, x + dx * 4 + 3, 240 + dy * 4 + 3, scratch.Pixel(dx, dy));
  }
  PrintCentred(p, 556, 288, "N", kLightBlue, kBlack);
  PrintCentred(p, 604, 288, "S", kLightRed, kBlack);

  // The records: wins at x 535, losses at x 585; north at y 372, south at 422.
  p.Bevel(522, 326, 637, 470, kDarkGrey, kLightGrey, kBlack, 2);
  PrintCentred(p, 580, 331, "RECORD", kYellow, kBlack);
  p.Print(534, 349, "WON", kWhite, kBlack);
  p.Print(584, 349, "LOST", kWhite, kBlack);
  Well(p, 529, 366, 632, 384, kLightBlue);
  PrintCentred(p, 580, 388, "NORTH", kLightBlue, kBlack);
  Well(p, 529, 416, 632, 434, kLightRed);
  PrintCentred(p, 580, 438, "SOUTH", kLightRed, kBlack);
}

void DrawFileListPicture(Painter& p) {
  p.Fill(0, 0, 639, 479, kBlack);
  // The list: five columns of 23 names at x 10 + 130c, y 15 + 15r.
  p.Bevel(3, 16, 636, 362, kBlue, kLightBlue, kBlack, 2);
  for (int c = 0; c < 5; ++c) {
    const int x = 10 + 130 * c;
    for (int r = 0; r < 23; ++r) {
      const int y = 15 + 15 * r;
      p.Fill(x - 1, y - 1, x + 96, y + 11, kBlack);
      p.Fill(x - 1, y + 12, x + 96, y + 12, kDarkGrey);
    }
  }
  p.Stars(1, 366, 638, 478, 11, 150);
  // The chosen armies: north at (100, 420) on blue, south at (400, 420) on red.
  p.Bevel(60, 370, 580, 470, kDarkGrey, kLightGrey, kBlack, 3);
  PrintCentred(p, 320, 376, "CHOOSE TWO ARMIES FOR BATTLE", kYellow, kBlack);
  PrintCentred(p, 147, 398, "NORTH ARMY", kLightBlue, kBlack);
  PrintCentred(p, 447, 398, "SOUTH ARMY", kLightRed, kBlack);
  Well(p, 94, 415, 200, 435, kLightBlue);
  Well(p, 394, 415, 500, 435, kLightRed);
  PrintCentred(p, 320, 446, "ARROWS MOVE   ENTER STARTS THE BATTLE", kLightGrey, kBlack);
  for (int x : {64, 574}) {
    p.Rivet(x, 374);
    p.Rivet(x, 464);
  }
}

void DrawReportPicture(Painter& p) {
  p.Fill(0, 0, 639, 479, kBlack);
  p.Stars(1, 1, 638, 478, 23, 700);
  // The report texts stand on light blue boxes inside this panel.
  p.Bevel(50, 40, 486, 442, kDarkGrey, kLightGrey, kBlack, 3);
  p.Bevel(58, 48, 478, 434, kBlue, kBlack, kLightBlue, 2);
  for (int y = 84; y < 430; y += 40) p.Fill(64, y, 472, y, kDarkGrey);
  for (int x : {54, 481}) {
    p.Rivet(x, 44);
    p.Rivet(x, 436);
  }
  // A victory cup beside the report.
  const std::map<char, int> gold = {{'k', kBlack}, {'y', kYellow}, {'o', kBrown}, {'W', kWhite}};
  p.Stamp(510, 150,
          {"..kkkkkkkkkkkk..", "kkkWyyyyyyyyokkk", "ky.kWyyyyyyok.yk", "ky.kWyyyyyyok.yk",
           "kyykWyyyyyyokyyk", ".kkkWyyyyyyokkk.", "...kWyyyyyyok...", "....kWyyyyok....",
           ".....kkyokk.....", "......kyok......", "......kyok......", ".....kWyyok.....",
           "....kWyyyyok....", "....kkkkkkkk...."},
          gold, 7);
  PrintCentred(p, 566, 262, "VICTORY", kYellow, kBrown);
  DrawRobot(p, 520, 320, 4, kDarkGrey, kLightGrey, kWhite);
}

std::vector<FullPicture> FullPictures() {
  return {{"tscr", DrawTitlePicture},
          {"batscr", DrawBattlePicture},
          {"flist", DrawFileListPicture},
          {"backgr", DrawReportPicture}};
}

}  // namespace talvanor::grfgen
