// How the editing screen looks. The half-field uses the battle's cells: 10 x
// 10 pixels, light green when empty, a piece's sprite otherwise.
#include <cstdio>
#include <span>
#include <string>

#include "platform/number_format.h"
#include "screenkit/lettering.h"
#include "battle/armies/half_field.h"
#include "designer/army_editing.h"
#include "designer/army_editor.h"

namespace talvanor {
namespace {

constexpr int kFieldX = 20;  // top-left pixel of army row 1, column 1
constexpr int kFieldY = 55;
constexpr int kCell = kHalfFieldCell;
constexpr float kPaletteX = 430;
constexpr float kPaletteY = 56;
constexpr float kPalettePitch = 14;

// Strips spaces at both ends, so the padded author field prints without them.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  return text;
}


// One fixed-width palette row: the name left-aligned in 10 columns, then range ("-" when it is 0
// or less), value ("KEY" for the key piece, else its strength) and count, each right-aligned in 3.
// snprintf cuts anything past 39 characters.
std::string PaletteLine(int kind, int count) {
  const PieceKind& k = PieceKindOf(kind);
  const std::string range = k.range > 0 ? std::to_string(k.range) : "-";
  const std::string value = kind == kKeyPieceKind ? "KEY" : std::to_string(k.strength);
  char line[40];
  std::snprintf(line, sizeof line, "%-10s %3s %3s %3d", std::string(k.name).c_str(), range.c_str(), value.c_str(),
                count);
  return line;
}

}  // namespace

void ArmyEditor::Draw(Machine& m, const Sprites* sprites) const {
  m.screen.ClearScreen();
  float x = 10;
  DrawText(m, x, 5, 14, 1, " TALVANOR ARMY DESIGNER ", 0);
  x += 24;
  DrawText(m, x, 5, 15, 0, "FILE " + (file_name_.empty() ? std::string("NEW ARMY") : file_name_), 0);
  if (changed_) DrawText(m, x, 5, 12, 0, "  CHANGED", 0);
  DrawTextAt(m, 10, 22, kWhite, kBlack, "AUTHOR " + Trimmed(army_.author), 0);

  // The half-field, home row at the top.
  DrawTextAt(m, kFieldX, 40, kLightGrey, kBlack, "HOME ROW", 0);
  m.screen.DrawBox(At(kFieldX - 1, kFieldY - 1), Step(kArmyColumns * kCell + 1, kArmyRows * kCell + 1), kLightGrey,
                   false);
  DrawHalfField(m, sprites, army_, kFieldX, kFieldY);
  // The cursor cell's top-left pixel from 1-based row and column: row 3, column 5 gives (20 + 4 *
  // kCell, 55 + 2 * kCell).
  const int cx = kFieldX + kCell * (column_ - 1);
  const int cy = kFieldY + kCell * (row_ - 1);
  // A white frame in a black ring stands out on green and on every sprite.
  m.screen.DrawBox(At(cx - 1, cy - 1), Step(kCell + 1, kCell + 1), kBlack, false);
  m.screen.DrawBox(At(cx, cy), Step(kCell - 1, kCell - 1), kWhite, false);
  // Goes through KindInCell, so a fractional or unknown code reads as EMPTY.
  const int under_cursor = KindInCell(army_.cell(row_, column_));
  DrawTextAt(m, kFieldX, 262, kLightGrey, kBlack,
             "FRONT ROW   ROW " + std::to_string(row_) + " COLUMN " + std::to_string(column_) + "   " +
                 (under_cursor != 0 ? std::string(PieceKindOf(under_cursor).name) : std::string("EMPTY")),
             0);

  // The palette: every kind with its sprite, range, value and how many the army has.
  const ArmyStatistics stats = CountArmy(army_);
  DrawTextAt(m, kPaletteX + 26, 40, kLightGrey, kBlack, "KIND       RNG VAL NUM", 0);
  for (int kind = 1; kind <= kPieceKinds; ++kind) {
    // Kind k's row is at y = 56 + 14 * (k - 1), so kind 3 sits at 84.
    const float y = kPaletteY + kPalettePitch * static_cast<float>(kind - 1);
    const bool chosen = kind == kind_;
    DrawTextAt(m, kPaletteX, y, kYellow, kBlack, chosen ? "#" : " ", 0);
    // The palette sprite is drawn by giving the kind number as the cell code, the same path a
    // field cell takes.
    DrawArmyCell(m, sprites, static_cast<int>(kPaletteX) + 12, static_cast<int>(y) + 1, static_cast<float>(kind));
    DrawTextAt(m, kPaletteX + 26, y, chosen ? kBlack : kWhite, chosen ? kYellow : kBlack,
               PaletteLine(kind, stats.per_kind[kind]), 0);
  }

  // Statistics and the key piece check.
  DrawTextAt(m, kFieldX, 300, kWhite, kBlack,
             "PIECES " + std::to_string(stats.pieces) + "   TOTAL VALUE " + std::to_string(stats.total_value), 0);
  DrawTextAt(m, kFieldX, 318, kWhite, kBlack,
             "RECORD   WON " + CompactNumber(army_.wins) + "   LOST " + CompactNumber(army_.losses), 0);
  // Reuses KeyPieceWarning, so an empty string here means exactly one key piece.
  const std::string warning = KeyPieceWarning(army_);
  if (warning.empty()) {
    DrawTextAt(m, kFieldX, 336, kLightGreen, kBlack, "ONE KEY PIECE", 0);
  } else {
    DrawTextAt(m, kFieldX, 336, kYellow, kRed, warning, 0);
  }

  const std::string line = Prompt();
  if (!line.empty()) {
    // Typing prompts are white on blue. Other lines are yellow, on red when Say marked them a
    // warning and on green otherwise.
    const bool typing = mode_ == Mode::kTypeAuthor || mode_ == Mode::kTypeName;
    DrawTextAt(m, kFieldX, 380, typing ? kWhite : kYellow, typing ? kBlue : (warning_ ? kRed : kGreen), line, 0);
  }
  DrawTextAt(m, 10, 430, kLightCyan, kBlack,
             "ARROWS MOVE   HOME END ROW ENDS   PGUP PGDN KIND   SPACE PLACE   DEL ERASE", 0);
  DrawTextAt(m, 10, 448, kLightCyan, kBlack, "F FILL ROW   C CLEAR ROW   M MIRROR   A AUTHOR   S SAVE   ESC ARMY LIST",
             0);
  DrawTextAt(m, 10, 466, kLightCyan, kBlack, "B COACH - SCORE ON A SUITE   E EXACT SCORE   U SUITE FOLDER", 0);
}

}  // namespace talvanor
