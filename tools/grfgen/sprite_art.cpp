#include "tools/grfgen/sprite_art.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

namespace talvanor::grfgen {
namespace {

using Rows = std::array<std::string_view, kSpriteSize>;

// Piece drawings in the north army's frame (front towards the bottom).
// D, B, L: the army's dark, body and light colours; '.' the field's green.
Rows PieceRows(int kind) {
  switch (kind) {
    case 1:  // long-range gun: one long barrel
      return {"..kkkkkk..", ".kBBBBBBk.", ".kBLLLLBk.", ".kBLDDLBk.", ".kBBDDBBk.",
              "..kkggkk..", "....gg....", "....gg....", "....gg....", "....kk...."};
    case 2:  // twin barrels
      return {".kkkkkkkk.", "kBBBBBBBBk", "kBLLBBLLBk", "kBBBDDBBBk", ".kkBDDBkk.",
              "..gk..kg..", "..gk..kg..", "..gk..kg..", "..kk..kk..", ".........."};
    case 3:  // homing drill: clears barriers
      return {"..k....k..", ".kDk..kDk.", ".kBBkkBBk.", ".kBLLLLBk.", ".kBLyyLBk.",
              "..kBLLBk..", "..kwwwwk..", "...kwwk...", "....kk....", ".........."};
    case 4:  // homing sweeper: clears mines
      return {"...kkkk...", "..kBBBBk..", "..kBLLBk..", "..kByyBk..", "..kBBBBk..",
              "...kggk...", ".kwwwwwwk.", ".w.w..w.w.", ".w.w..w.w.", ".........."};
    case 5:  // short gun, round turret
      return {"...kkkk...", "..kBBBBk..", ".kBLLLLBk.", ".kBLWWLBk.", ".kBLLLLBk.",
              "..kBBBBk..", "...kggk...", "....gg....", "....kk....", ".........."};
    case 6:  // self-destroying bomb, fuse at the rear
      return {"....y.....", "...yRy....", "....kk....", "..kkkkkk..", ".kDDBBDDk.",
              ".kDBLLBDk.", ".kDBLLBDk.", ".kDDBBDDk.", "..kkkkkk..", ".........."};
    case 7:  // mine
      return {"..........", "....kk....", "..k.kk.k..", "...kggk...", ".kkgBLgkk.",
              ".kkgDBgkk.", "...kggk...", "..k.kk.k..", "....kk....", ".........."};
    case 8:  // barrier: a brick block
      return {"DDDDDDDDDD", "wwwkwwwwkw", "wWwkwWwwkw", "kkkkkkkkkk", "wkwwwwkwWw",
              "wkwWwwkwww", "kkkkkkkkkk", "wwwkwwwwkw", "wWwkwWwwkw", "DDDDDDDDDD"};
    case 9:  // key piece: the crowned commander
      return {"y.y.yy.y.y", "yyyyyyyyyy", "kWWWWWWWWk", "kWBBLLBBWk", "kWByWWyBWk",
              "kWBBLLBBWk", "kWWWWWWWWk", ".kkkggkkk.", "....gg....", "....kk...."};
    case 10:  // light tracked gun, short barrels
      return {"..........", ".kk....kk.", ".kgkkkkgk.", ".kgBBBBgk.", ".kgBLLBgk.",
              ".kgBBBBgk.", ".kkkggkkk.", "....gg....", "....kk....", ".........."};
    case 12:  // heavy tank, medium barrel
      return {"kkkkkkkkkk", "kgDBBBBDgk", "kgBLLLLBgk", "kgBLDDLBgk", "kgBBDDBBgk",
              "kgDBBBBDgk", "kkkkggkkkk", "....gg....", "....gg....", "....kk...."};
    case 16:  // three barrels
      return {"..kkkkkk..", ".kBBBBBBk.", "kBLBLLBLBk", "kBBBDDBBBk", ".kkBBBBkk.",
              ".gk.gg.kg.", ".gk.gg.kg.", ".kk.gg.kk.", "....kk....", ".........."};
    // Plain kinds: heavier armour and more rank pips as the strength rises.
    case 11:
      return {"..........", "..........", "..kkkkkk..", "..kBBBBk..", "..kByyBk..",
              "..kBBBBk..", "..kLLLLk..", "..kkkkkk..", "..........", ".........."};
    case 13:
      return {"..........", "..........", ".kkkkkkkk.", ".kBBBBBBk.", ".kByBByBk.",
              ".kBBBBBBk.", ".kLLLLLLk.", ".kkkkkkkk.", "..........", ".........."};
    case 14:
      return {"..........", ".kkkkkkkk.", ".kBBBBBBk.", ".kyByByBk.", ".kBBBBBBk.",
              ".kDBBBBDk.", ".kLLLLLLk.", ".kkkkkkkk.", "..........", ".........."};
    case 15:
      return {"..........", "kkkkkkkkkk", "kBBBBBBBBk", "kyByByByBk", "kBBBBBBBBk",
              "kwDBBBBDwk", "kwLLLLLLwk", "kkkkkkkkkk", "..........", ".........."};
    case 17:
      return {"kkkkkkkkkk", "kwBBBBBBwk", "kByByByBBk", "kBByBByBBk", "kwBBBBBBwk",
              "kwDBBBBDwk", "kwLLLLLLwk", "kwwwwwwwwk", "kkkkkkkkkk", ".........."};
    default:  // 18: homing rocket that clears mines and barriers and blows up
      return {"...yRRy...", "....RR....", "...kkkk...", "..kBLLBk..", "..kBLLBk..",
              ".kDByyBDk.", ".kDBBBBDk.", "..kwwwwk..", "...kwwk...", "....kk...."};
  }
}

// The shell in flight, drawn flying down (north); the south's is turned over.
constexpr Rows kShell = {"..........", "....y.....", ".....y....", "....RR....", "...kLLk...",
                         "...kBBk...", "...kBBk...", "....kk....", "..........", ".........."};

constexpr Rows kHitFlash = {"R..y..y..R", ".R.yyyy.R.", "..RyWWyR..", "yyyWWWWyyy", ".yWWWWWWy.",
                            ".yWWWWWWy.", "yyyWWWWyyy", "..RyWWyR..", ".R.yyyy.R.", "R..y..y..R"};

constexpr Rows kWreck = {"..........", "...k..g...", "..kgg.kk..", ".gkgggkgk.", "..ggokgg..",
                         ".kgkggokk.", "..kgg.gk..", "...k..g...", "..........", ".........."};

// The row marker is put by exclusive-or on the black margin: yellow there, and
// the zero pixels leave the screen as it is.
constexpr Rows kRowMarker = {"..........", "..y.......", "..yy......", "..yyy.....", "..yyyy....",
                             "..yyyy....", "..yyy.....", "..yy......", "..y.......", ".........."};

constexpr Rows kSpare = {"kkkkkkkkkk", "kyyyyyyyyk", "kyyyyyyyyk", "kkkkyykkkk", "...kyyk...",
                         "...kyyk...", "...kyyk...", "...kyyk...", "...kyyk...", "...kkkk..."};

std::map<char, int> BasePalette() {
  return {{'.', kLightGreen}, {'k', kBlack},  {'g', kDarkGrey}, {'w', kLightGrey}, {'W', kWhite},
          {'y', kYellow},     {'R', kLightRed}, {'r', kRed},     {'o', kBrown}};
}

void Put(Painter& p, int x, int y, const Rows& rows, const std::map<char, int>& palette, bool turned) {
  for (int r = 0; r < kSpriteSize; ++r) {
    const std::string_view row = rows[turned ? kSpriteSize - 1 - r : r];
    p.Stamp(x, y + r, {row}, palette);
  }
}

}  // namespace

std::vector<int> SpriteNumbers() {
  std::vector<int> numbers = {0};
  for (int n = 1; n <= 18; ++n) numbers.push_back(n);
  for (int n = 51; n <= 68; ++n) numbers.push_back(n);
  for (int n = 100; n <= 104; ++n) numbers.push_back(n);
  return numbers;
}

void DrawSprite(Painter& p, int x, int y, int number) {
  auto palette = BasePalette();
  const bool south = number >= 51 && number <= 68;
  const auto army = [&palette](bool is_south) {
    palette['D'] = is_south ? kRed : kBlue;
    palette['B'] = is_south ? kLightRed : kLightBlue;
    palette['L'] = is_south ? kYellow : kLightCyan;
  };
  if ((number >= 1 && number <= 18) || south) {
    army(south);
    Put(p, x, y, PieceRows(south ? number - 50 : number), palette, south);
    return;
  }
  switch (number) {
    case 100:
      palette['.'] = kRed;
      Put(p, x, y, kHitFlash, palette, false);
      break;
    case 101:
      palette['.'] = kBlack;
      Put(p, x, y, kRowMarker, palette, false);
      break;
    case 102:
    case 103:
      army(number == 102);
      Put(p, x, y, kShell, palette, number == 102);
      break;
    case 104:
      Put(p, x, y, kWreck, palette, false);
      break;
    default:
      Put(p, x, y, kSpare, palette, false);
      break;
  }
}

}  // namespace talvanor::grfgen
