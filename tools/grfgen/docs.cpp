/*
 * Composes the documentation screenshots on a test Machine: the title menu, a battle in progress,
 * the war-file list, the end-of-battle report and a sheet of enlarged sprites. WriteDocScreenshots
 * loads the sprites once and runs each compose step on the same screen, saving a PNG straight
 * after each step. Each step starts by showing a background picture or clearing the screen, then
 * writes text and sprites where that picture leaves room for them.
 */
#include "tools/grfgen/docs.h"

#include <cstdio>
#include <string>
#include <tuple>
#include <utility>

#include "platform/machine.h"
#include "screenkit/lettering.h"
#include "screenkit/pictures.h"
#include "tools/grfgen/painter.h"
#include "tools/grfgen/sprite_art.h"

namespace talvanor::grfgen {
namespace {

constexpr float kSilent = 0;  // sound flag: the screenshots make no beeps

// Passes everything to DrawTextAt unchanged, with the sound flag always off.
void Text(Machine& m, float x, float y, float letter, float box, std::string_view text) {
  DrawTextAt(m, x, y, letter, box, text, kSilent);
}

// The main menu exactly as the battle program draws it over the title picture.
void ComposeTitle(Machine& m) {
  ShowTitleScreen(m);
  Text(m, 135, 10, 0, 3, "BATTLE MODULE");
  Text(m, 560, 10, 0, 3, "1.0");
  // Padding to 37 characters puts "0 - SOUND" in the same column as options 7 to 9: "    1 - GO TO
  // BATTLE" is 20 characters plus 17 spaces, also 37.
  std::string about = "    4 - ABOUT TALVANOR";
  about.resize(37, ' ');
  const std::pair<float, std::string> lines[] = {
      {330, "    1 - GO TO BATTLE                 7 - SLOW CPU"},
      {350, "    2 - DESIGN MODULE                8 - FAST CPU"},
      {370, "    3 - TOURNAMENT MODULE            9 - NO SOUND"},
      {390, about + "0 - SOUND"},
      {430, "    6 - RETURN TO DOS"}};
  for (const auto& [y, line] : lines) Text(m, 110, y, 14, 4, line);
  // The marks go on rows 330 and 390, the lines that hold options 7 and 0.
  Text(m, 390, 330, 14, 4, "#");
  Text(m, 390, 390, 14, 4, "#");
}

// Cell (x, y) lands at pixel (100 + 10x, 25 + 10y). Column 1 starts at x 110 and column 40 at x
// 500, so its 10-pixel sprite ends at 509, the field's right edge.
void PutAtCell(Machine& m, const SpriteImage& image, int x, int y) {
  m.screen.PutImage(At(100 + 10 * x, 25 + 10 * y), image, PutAction::kCopy);
}

// A battle a few clicks in: two armies, a shell, a hit and the row marker.
void ComposeBattle(Machine& m, const Sprites& sprites) {
  ShowQuadrantPicture(m, "batscr");
  m.screen.DrawBox(At(110, 35), At(509, 434), 10, true);
  for (int x = 1; x <= 40; ++x) {
    const int front[] = {1, 2, 12, 16, 5, 10, 11, 13};  // kinds along the front lines
    // For x = 4: the north kind is front[4] = 5 on row 12, and the south kind is 50 + front[7] =
    // 63 on row 28, moved up because 4 % 4 == 0.
    PutAtCell(m, *sprites.Piece(static_cast<float>(front[x % 8])), x, 12 + (x % 3 == 0));
    PutAtCell(m, *sprites.Piece(static_cast<float>(50 + front[(x + 3) % 8])), x, 29 - (x % 4 == 0));
    if (x % 5 == 2) PutAtCell(m, *sprites.Piece(7), x, 8);
    if (x % 6 == 1) PutAtCell(m, *sprites.Piece(58), x, 33);
    if (x % 7 == 3) PutAtCell(m, *sprites.Piece(x % 2 ? 3 : 4), x, 16);
    if (x % 7 == 5) PutAtCell(m, *sprites.Piece(x % 2 ? 56 : 68), x, 24);
  }
  for (int x : {4, 14, 15, 26, 33, 38}) PutAtCell(m, *sprites.Piece(x % 2 ? 17 : 14), x, 3);
  for (int x : {6, 19, 22, 31}) PutAtCell(m, *sprites.Piece(x % 2 ? 65 : 54), x, 37);
  PutAtCell(m, *sprites.Piece(9), 20, 2);
  PutAtCell(m, *sprites.Piece(59), 21, 39);
  PutAtCell(m, sprites.NorthShell(), 9, 18);
  PutAtCell(m, sprites.SouthShell(), 27, 21);
  PutAtCell(m, sprites.HitFlash(), 17, 27);
  PutAtCell(m, sprites.Wreck(), 31, 29);
  PutAtCell(m, sprites.Wreck(), 12, 13);
  // The marker sits in the margin at x 90, left of column 1, on row 18, the north shell's row. It
  // is put by exclusive-or, not copied.
  m.screen.PutImage(At(90, 25 + 10 * 18), sprites.RowMarker(), PutAction::kXor);
  Text(m, 263, 20, 14, 1, "GUNLINE.WAR");
  Text(m, 263, 443, 14, 4, "HUNTERS.WAR");
  Text(m, 225, 5, 14, 1, "THE ARTILLERY SCHOOL  ");
  Text(m, 225, 458, 14, 4, "THE HOMING PACK      ");
  // The three values at x 550 fill the battle picture's clicks, north and south wells. The four at
  // y 372 and 422 fill its won and lost record boxes.
  for (auto [value, x, y] : {std::tuple{37.f, 550.f, 70.f}, {24.f, 550.f, 120.f}, {15.f, 550.f, 170.f},
                             {12.f, 535.f, 372.f}, {5.f, 585.f, 372.f}, {7.f, 535.f, 422.f}, {9.f, 585.f, 422.f}}) {
    DrawNumberAt(m, value, x, y);
  }
}

void ComposeFileList(Machine& m) {
  ShowQuadrantPicture(m, "flist");
  const char* names[] = {"BALANCED.WAR", "BASTION.WAR ", "FORTRESS.WAR", "GUNLINE.WAR ", "HUNTERS.WAR ",
                         "KAMIKAZE.WAR", "MINEFLD.WAR ", "PHALANX.WAR ", "SKIRMISH.WAR"};
  float y = 15;
  for (const char* name : names) {
    Text(m, 10, y, 15, 0, name);
    y += 15;
  }
  Text(m, 1, 1, 14, 4,
       " WAR FILES     S - SELECT SOUTH ARMY    N - SELECT NORTH ARMY      ESC - DONE   ");
  // Redraws the fifth name on its own row, y = 15 + 15 * 4 = 75, with a different box argument.
  Text(m, 10, 15 + 15 * 4, 15, 4, names[4]);
  // These boxes sit in the file-list picture's chosen-army wells: north at x 100 gets names[3] and
  // south at x 400 gets names[4], the same pairing as the battle and report screenshots.
  m.screen.DrawBox(At(100, 420), At(194, 430), 1, true);
  m.screen.DrawBox(At(400, 420), At(494, 430), 4, true);
  Text(m, 100, 420, 14, 1, names[3]);
  Text(m, 400, 420, 14, 4, names[4]);
}

void ComposeReport(Machine& m) {
  ShowQuadrantPicture(m, "backgr");
  const std::tuple<float, float, std::string> texts[] = {
      {60, 14, "BATTLE STATUS REPORT:"},
      {110, 14, "               THE NORTH ENVASION FORCE HAS WON"},
      {150, 14, "               CLICKS ELAPSED"},
      {210, 14, "               NORTHERN ARMY SCORE"},
      {250, 14, "               SOUTHERN ARMY SCORE"},
      {330, 10, "                   SOUTHERN ARMY: HUNTERS.WAR"},
      {350, 10, "                   NORTHERN ARMY: GUNLINE.WAR"},
      {410, 15, "               --- PRESS ANY KEY TO CONTINUE ---"}};
  for (const auto& [y, colour, text] : texts) Text(m, 70, y, colour, 9, text);
  Text(m, 420, 150, 15, 9, " 87");
  Text(m, 420, 210, 15, 9, " 41");
  Text(m, 420, 250, 15, 9, " 26");
}

// Every sprite four times enlarged, with its file number.
void ComposeSpriteSheet(Machine& m, Sprites& sprites) {
  m.screen.ClearScreen();
  Painter p(m.screen);
  Screen scratch;
  p.Print(200, 8, "THE SPRITES, FOUR TIMES ENLARGED", kYellow);
  const auto numbers = SpriteNumbers();
  for (size_t i = 0; i < numbers.size(); ++i) {
    const int n = numbers[i];
    // The sprite is copied to a scratch screen so that Pixel can read its dots back and draw each
    // one as a 4 x 4 block.
    scratch.PutImage(At(0, 0), sprites.slot(n), PutAction::kCopy);
    // The grid holds ten sprites per row on a 62 x 86 pitch. The 42 numbers end with 104 at index
    // 41, so column 1, row 4: x = 76, y = 384.
    const int col = static_cast<int>(i % 10), row = static_cast<int>(i / 10);
    const int x = 14 + col * 62, y = 40 + row * 86;
    for (int dy = 0; dy < kSpriteSize; ++dy)
      for (int dx = 0; dx < kSpriteSize; ++dx)
        p.Fill(x + dx * 4, y + dy * 4, x + dx * 4 + 3, y + dy * 4 + 3, scratch.Pixel(dx, dy));
    char label[8];
    std::snprintf(label, sizeof label, "%03d", n);
    p.Print(x + 8, y + 44, label, n >= 51 && n <= 68 ? kLightRed : n <= 18 && n > 0 ? kLightBlue : kLightGrey);
  }
}

}  // namespace

void WriteDocScreenshots(const std::filesystem::path& game_dir, const std::filesystem::path& out_dir) {
  std::filesystem::create_directories(out_dir);
  auto machine = Machine::ForTest(game_dir);
  Machine& m = *machine;
  Sprites sprites;
  LoadSprites(m, sprites);
  ComposeTitle(m);
  m.SaveScreenshot(out_dir / "title.png");
  ComposeBattle(m, sprites);
  m.SaveScreenshot(out_dir / "battle.png");
  ComposeFileList(m);
  m.SaveScreenshot(out_dir / "filelist.png");
  ComposeReport(m);
  m.SaveScreenshot(out_dir / "report.png");
  ComposeSpriteSheet(m, sprites);
  m.SaveScreenshot(out_dir / "sprites.png");
}

}  // namespace talvanor::grfgen
