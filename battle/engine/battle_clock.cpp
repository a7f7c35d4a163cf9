// The battle clock: one click scans every cell, forwards and backwards on
// alternate clicks so that neither army always moves first.
#include "battle/engine/engine.h"
#include "battle/engine/field_drawing.h"
#include "battle/outcome/reports.h"
#include "platform/number_format.h"
#include "screenkit/lettering.h"

namespace talvanor {
namespace {

// Two numbers of the generator per visited cell, empty or not.
void DrawRandomDigit(Vostrel& v) {
  // The digit comes from the second number, and TakeTurn later reads it from random_digit.
  float r1 = v.rng.Random();
  float r = v.rng.RandomOf(r1);
  v.battle.random_digit = static_cast<float>(TenthsDigit(r));
}

void ShowRowMarker(Vostrel& v, int y) {
  // The marker is shown only in display mode 0.
  if (!v.mode_is(0)) return;
  PlotFieldOrigin(v);
  // The marker goes left of the field at x 90; for row 1 that is y 37. Because it is drawn with
  // Xor, RemoveRowMarker clears it with a box in colour 0.
  v.m.screen.PutImage(At(90, 10.0f * y + 27), v.sprites.RowMarker(), PutAction::Xor);
}

void RemoveRowMarker(Vostrel& v, int y) {
  if (!v.mode_is(0)) return;
  PlotFieldOrigin(v);
  v.m.screen.DrawBox(At(90, 10.0f * y + 27), Step(9, 9), 0, true);
}

// The scan's own row and column: nothing a turn does moves them.
void ScanRow(Vostrel& v, int y, bool forward) {
  ShowRowMarker(v, y);
  for (int i = 1; i <= kFieldSize; ++i) {
    // A forward scan visits x 1 to 40, and a backward scan visits x 40 to 1.
    int x = forward ? i : kFieldSize + 1 - i;
    DrawRandomDigit(v);
    v.battle.current = {static_cast<float>(x), static_cast<float>(y)};
    // Empty cells have already advanced the generator at this point, so every click uses the same
    // count of random numbers whatever the field holds.
    if (v.battle.cell(x, y) != 0) DispatchCell(v);
  }
  RemoveRowMarker(v, y);
}

void ShowStatus(Vostrel& v) {
  BattleState& b = v.battle;
  Screen& screen = v.m.screen;
  if (v.mode_is(0)) {
    DrawNumberAt(v.m, b.north_score, 550, 120);
    DrawNumberAt(v.m, b.south_score, 550, 170);
    DrawNumberAt(v.m, b.click_counter, 550, 70);
  }
  if (v.mode_is(1)) {
    screen.PlaceCursor(17, 1);
    screen.PrintText("                             North Score: ", false);
    screen.PrintNumber(b.north_score, true);
    screen.PlaceCursor(18, 1);
    screen.PrintText("                             South Score: ", false);
    screen.PrintNumber(b.south_score, true);
    screen.PlaceCursor(20, 1);
    screen.PrintText("                             Click:       ", false);
    screen.PrintNumber(b.click_counter, true);
  }
  if (v.mode_is(2)) {
    screen.PlaceCursor(3, 1);
    screen.PrintText("C:", false);
    screen.PrintNumber(b.click_counter, false);
    screen.PrintText("N:", false);
    screen.PrintNumber(b.north_score, false);
    screen.PrintText("S:", false);
    screen.PrintNumber(b.south_score, true);
  }
}

}  // namespace

void RunClick(Vostrel& v) {
  BattleState& b = v.battle;
  // A scan_toggle value of 1 means this click scans forwards from row 1; 2 means it scans
  // backwards from row 40.
  bool forward = b.scan_toggle == 1;
  b.current = forward ? FieldCell{1, 1} : FieldCell{kFieldSize, kFieldSize};
  for (int i = 1; i <= kFieldSize; ++i) ScanRow(v, forward ? i : kFieldSize + 1 - i, forward);
  // The toggle flips after the full scan, so consecutive clicks alternate direction.
  b.scan_toggle = b.scan_toggle == 1 ? 2 : 1;
  b.click_counter += 1;
  ShowStatus(v);
  v.trace.Click(b);
  // The limit test comes after ShowStatus, so the final click count is already on screen when the
  // time-limit report starts.
  if (b.click_counter == kClickLimit) ReportTimeLimit(v);
}

}  // namespace talvanor
