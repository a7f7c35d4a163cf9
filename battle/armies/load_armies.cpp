#include "battle/armies/load_armies.h"

#include <string>

#include "battle/armies/army_file.h"
#include "battle/engine/field_drawing.h"
#include "platform/ascii.h"
#include "screenkit/lettering.h"

namespace talvanor {
namespace {

constexpr int kHandle = 1;

struct ArmyRecord {
  std::string author = std::string(kAuthorLength, ' ');
  float wins = 0;
  float losses = 0;
};

bool InRange(float code, float low, float high) { return code >= low && code <= high; }

// Reads the 800 codes in file order; `place` puts code k of the army's own
// frame (row a, column b) on the battlefield. A field beyond the end of a
// short file reads as 0 or blanks.
template <typename Place>
ArmyRecord ReadArmy(Vostrel& v, const std::string& name, Place place) {
  DosFiles& files = v.m.files;
  files.OpenForBytes(name, kHandle);
  int64_t p = 0;
  for (int a = 1; a <= kArmyRows; ++a) {
    for (int b = 1; b <= kArmyColumns; ++b) {
      place(a, b, files.ReadFloatAt(kHandle, p));
      p += kCellStride;
    }
  }
  ArmyRecord record;
  record.author = files.ReadTextAt(kHandle, kAuthorOffset, kAuthorLength);
  record.wins = files.ReadFloatAt(kHandle, kWinsOffset);
  record.losses = files.ReadFloatAt(kHandle, kLossesOffset);
  files.Close(kHandle);
  return record;
}

// North cells: an 11 x 11 box for an empty cell (one pixel over its neighbours).
void DrawNorthCell(Vostrel& v, int x, int y, float code) {
  PlotFieldOrigin(v);
  if (!v.mode_is(0)) return;
  if (code == 0) v.m.screen.DrawBox(Step(10.0f * x, 10.0f * y), Step(10, 10), 10, true);
  if (InRange(code, 1, 18)) PutPieceAtCell(v, x, y, code);
}

void DrawSouthCell(Vostrel& v, int x, int y, float code) {
  if (!v.mode_is(0)) return;
  if (code == 0) EraseCell(v, x, y);
  if (InRange(code, 51, 68)) PutPieceAtCell(v, x, y, code);
}

void PrintLabelled(Screen& screen, const char* label, float value) {
  screen.PrintText(label, false);
  screen.PrintNumber(value, true);
}

void ShowTextMode(Vostrel& v, const ArmyRecord& north, const ArmyRecord& south) {
  Screen& screen = v.m.screen;
  screen.PrintText("", true);
  screen.PrintText("             Talvanor      (text mode: on)", true);
  screen.PrintText("", true);
  screen.PrintText("", true);
  screen.PrintText("                             North File:   " + v.north_file, true);
  screen.PrintText("                             Author:       " + AsciiUpper(north.author), true);
  PrintLabelled(screen, "                             Wins:        ", north.wins);
  PrintLabelled(screen, "                             Losses:      ", north.losses);
  screen.PrintText("", true);
  screen.PrintText("                             South File:   " + v.south_file, true);
  screen.PrintText("                             Author:       " + AsciiUpper(south.author), true);
  PrintLabelled(screen, "                             Wins:        ", south.wins);
  PrintLabelled(screen, "                             Losses:      ", south.losses);
  screen.PlaceCursor(26, 1);
  screen.PrintText("                             Press <esc> to Terminate", true);
  screen.PlaceCursor(28, 1);
  screen.PrintText("                          FREE Memory Available: ", false);
  screen.PrintLong(v.m.FarHeapSize(0), true);
}

void ShowStealthMode(Vostrel& v, const ArmyRecord& north, const ArmyRecord& south) {
  Screen& screen = v.m.screen;
  screen.PlaceCursor(1, 1);
  screen.PrintText("NW:", false);
  screen.PrintNumber(north.wins, false);
  screen.PrintText("NL:", false);
  screen.PrintNumber(north.losses, true);
  screen.PlaceCursor(2, 1);
  screen.PrintText("SW:", false);
  screen.PrintNumber(south.wins, false);
  screen.PrintText("SL:", false);
  screen.PrintNumber(south.losses, true);
}

}  // namespace

void LoadArmies(Vostrel& v) {
  BattleState& battle = v.battle;
  float sound = v.settings.sound_flag;
  if (v.mode_is(0)) {
    DrawTextAt(v.m, 263, 20, 14, 1, v.north_file, sound);
    DrawTextAt(v.m, 263, 443, 14, 4, v.south_file, sound);
  }
  ArmyRecord north = ReadArmy(v, v.north_file, [&](int a, int b, float code) {
    battle.cell(b, a) = code;
    DrawNorthCell(v, b, a, code);
  });
  if (v.mode_is(0)) {
    DrawNumberAt(v.m, north.wins, 535, 372);
    DrawNumberAt(v.m, north.losses, 585, 372);
  }
  // The south army is turned through 180 degrees: its home row is row 40.
  ArmyRecord south = ReadArmy(v, v.south_file, [&](int a, int b, float code) {
    int x = kFieldSize + 1 - b;
    int y = kFieldSize + 1 - a;
    float& cell = battle.cell(x, y);
    cell = code + 50;
    PlotFieldOrigin(v);
    if (cell == 50) cell = 0;
    DrawSouthCell(v, x, y, cell);
  });
  if (v.mode_is(0)) {
    DrawTextAt(v.m, 225, 5, 14, 1, north.author, sound);
    DrawTextAt(v.m, 225, 458, 14, 4, south.author, sound);
    DrawNumberAt(v.m, south.wins, 535, 422);
    DrawNumberAt(v.m, south.losses, 585, 422);
  }
  if (v.mode_is(1) || v.mode_is(2)) v.m.screen.ClearScreen();
  if (v.mode_is(2)) ShowStealthMode(v, north, south);
  if (v.mode_is(1)) ShowTextMode(v, north, south);
}

}  // namespace talvanor
