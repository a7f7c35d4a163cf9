/*
 * Starts a battle from the two chosen army files. LoadArmies reads the north file and draws it
 * straight from the file, then reads the south file and builds v.battle from both armies and the
 * generator's state. The south half is drawn from the field rather than from its file, so it can
 * only be drawn after v.battle is assigned. Both reads share one file handle, and short files are
 * recorded in v.partial_armies. Names, authors and records are shown according to the display
 * mode, and text and stealth modes replace the drawn field with a text screen.
 */
#include "battle/armies/load_armies.h"

#include <string>
#include <vector>

#include "battle/rules/army_file.h"
#include "battle/view/field_view.h"
#include "platform/ascii.h"
#include "screenkit/lettering.h"

namespace talvanor {
namespace {

// The one handle both reads use; each read closes it before the next one opens it.
constexpr int kHandle = 1;

// Both ends are inclusive and the test works on floats, so a fraction between the bounds, such as
// 3.5, also passes.
bool InRange(float code, float low, float high) { return code >= low && code <= high; }

// The army file in one read; a field beyond the end of a short file reads as
// 0 or blanks. Opened for reading and writing as in DOS, so a missing file is
// created empty.
ArmyFile ReadArmyFile(Vostrel& v, const std::string& name) {
  DosFiles& files = v.m.files;
  files.OpenForBytes(name, kHandle);
  const std::vector<uint8_t> bytes = files.ReadBytesAt(kHandle, 0, kArmyFileLength);
  files.Close(kHandle);
  // A file shorter than kArmyFileLength is still loaded; its name is only recorded.
  if (bytes.size() < static_cast<size_t>(kArmyFileLength)) v.partial_armies.insert(name);
  return ArmyFile::FromBytes(bytes);
}

// North cells: an 11 x 11 box for an empty cell (one pixel over its neighbours).
void DrawNorthCell(Vostrel& v, int x, int y, float code) {
  PlotFieldOrigin(v);
  if (!DrawsField(v)) return;
  // The step is taken from the origin (100, 25), so cell (1, 1) starts at (110, 35).
  if (code == 0) v.m.screen.DrawBox(Step(10.0f * x, 10.0f * y), Step(10, 10), kLightGreen, true);
  // Only codes 1-18 get a sprite; any other nonzero code leaves the cell as it was drawn before.
  if (InRange(code, 1, 18)) PutPieceAtCell(v, x, y, code);
}

// After the shift by 50, a south piece of kind 1-18 carries code 51-68, the range tested below.
void DrawSouthCell(Vostrel& v, int x, int y, float code) {
  if (!v.mode_is(DisplayMode::kPictures)) return;
  if (code == 0) EraseCell(v, x, y);
  if (InRange(code, 51, 68)) PutPieceAtCell(v, x, y, code);
}

// The label leaves the cursor on its line, and the number ends the line.
void PrintLabelled(Screen& screen, const char* label, float value) {
  screen.PrintText(label, false);
  screen.PrintNumber(value, true);
}

void ShowTextMode(Vostrel& v, const ArmyFile& north, const ArmyFile& south) {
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
  // Rows 26 and 28 are fixed places below the record lines.
  screen.PlaceCursor(26, 1);
  screen.PrintText("                             Press <esc> to Terminate", true);
  screen.PlaceCursor(28, 1);
  screen.PrintText("                          FREE Memory Available: ", false);
  screen.PrintLong(v.m.FarHeapSize(0), true);
}

void ShowStealthMode(Vostrel& v, const ArmyFile& north, const ArmyFile& south) {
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
  float sound = v.settings.sound_flag;
  if (v.mode_is(DisplayMode::kPictures)) {
    DrawTextAt(v.m, 263, 20, kYellow, kBlue, v.north_file, sound);
    DrawTextAt(v.m, 263, 443, kYellow, kRed, v.south_file, sound);
  }
  // The north file is read and drawn before the south file is opened, because both reads use the
  // same handle.
  const ArmyFile north = ReadArmyFile(v, v.north_file);
  for (int y = 1; y <= kArmyRows; ++y) {
    // ArmyFile::cell takes the row first, while DrawNorthCell takes the column first.
    for (int x = 1; x <= kArmyColumns; ++x) DrawNorthCell(v, x, y, north.cell(y, x));
  }
  if (v.mode_is(DisplayMode::kPictures)) {
    DrawNumberAt(v.m, north.wins, 535, 372);
    DrawNumberAt(v.m, north.losses, 585, 372);
  }
  const ArmyFile south = ReadArmyFile(v, v.south_file);
  // From here on the field holds both armies, and the south cells below are read back from it.
  v.battle = Battle(south, north, v.rng.state());
  // The south army is turned through 180 degrees: its home row is row 40.
  for (int y = kFieldSize; y > kFieldSize - kArmyRows; --y) {
    for (int x = kFieldSize; x >= 1; --x) {
      // The origin is plotted for every south cell in every display mode, before DrawSouthCell
      // tests the mode.
      PlotFieldOrigin(v);
      DrawSouthCell(v, x, y, v.field().cell(x, y));
    }
  }
  if (v.mode_is(DisplayMode::kPictures)) {
    DrawTextAt(v.m, 225, 5, kYellow, kBlue, north.author, sound);
    DrawTextAt(v.m, 225, 458, kYellow, kRed, south.author, sound);
    DrawNumberAt(v.m, south.wins, 535, 422);
    DrawNumberAt(v.m, south.losses, 585, 422);
  }
  // In text and stealth modes the screen is cleared before their own text is printed, so no field
  // stays on screen.
  if (v.mode_is(DisplayMode::kText) || v.mode_is(DisplayMode::kStealth)) v.m.screen.ClearScreen();
  if (v.mode_is(DisplayMode::kStealth)) ShowStealthMode(v, north, south);
  if (v.mode_is(DisplayMode::kText)) ShowTextMode(v, north, south);
}

}  // namespace talvanor
