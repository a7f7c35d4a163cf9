/*
 * Turns the rules' observer calls into the battle program's drawing, tones and pauses, plus the
 * status after each click. Each drawing call plots the origin first and draws only when DrawsField
 * holds, so text and stealth modes still plot the origin and run the same pauses without pictures.
 * Cells are reached by relative steps from that origin. The pause tone and the speed delay come
 * between the picture of an event and the one that replaces it.
 */
#include "battle/view/field_view.h"

#include "battle/outcome/battle_keys.h"
#include "screenkit/lettering.h"

namespace talvanor {
namespace {

// Ten pixels per cell from the origin: cell (3, 2) is the step (30, 20).
Point CellStep(int x, int y) { return Step(10.0f * x, 10.0f * y); }

// Plots the origin; in display mode 0 puts `image` at cell (x, y).
void PutAtCell(Vostrel& v, int x, int y, const SpriteImage& image) {
  PlotFieldOrigin(v);
  if (DrawsField(v)) v.m.screen.PutImage(CellStep(x, y), image, PutAction::kCopy);
}

// The 37 Hz one-tick pause tone (display mode 0, sound on only).
void PauseTone(Vostrel& v) {
  if (v.mode_is(DisplayMode::kPictures) && v.sound_on()) v.m.PlayTone(37, 1);
}

// The speed delay: counting steps, in every display mode.
void SpeedDelay(Vostrel& v) {
  // A delay below 1, such as the default 0, skips the count entirely.
  if (v.settings.speed_delay >= 1) v.m.CountDelay(v.settings.speed_delay);
}

}  // namespace

void EraseCell(Vostrel& v, int x, int y) {
  PlotFieldOrigin(v);
  if (DrawsField(v)) v.m.screen.DrawBox(CellStep(x, y), Step(9, 9), kLightGreen, true);
}

void PutPieceAtCell(Vostrel& v, int x, int y, float code) {
  PlotFieldOrigin(v);
  // A code with no sprite draws nothing and leaves the cell as it was.
  if (!DrawsField(v)) return;
  if (const SpriteImage* image = v.sprites.Piece(code)) v.m.screen.PutImage(CellStep(x, y), *image, PutAction::kCopy);
}

void FieldView::RowBegins(int y) {
  if (!DrawsField(v_)) return;
  PlotFieldOrigin(v_);
  // The marker sits at x 90, left of the field; for row 1 it is at y 37. RowEnds covers the same
  // spot with a black 9 x 9 box, so the marker shows only while its row is worked.
  v_.m.screen.PutImage(At(90, 10.0f * y + 27), v_.sprites.RowMarker(), PutAction::kXor);
}

void FieldView::RowEnds(int y) {
  if (!DrawsField(v_)) return;
  PlotFieldOrigin(v_);
  v_.m.screen.DrawBox(At(90, 10.0f * y + 27), Step(9, 9), kBlack, true);
}

// Visits draw nothing, but each one still plots the origin.
void FieldView::CellVisited(int, int) { PlotFieldOrigin(v_); }

// PollBattleKeys' answer goes straight back to the rules as the answer for this step.
bool FieldView::StepBegins() { return PollBattleKeys(v_); }

void FieldView::PieceMoved(int from_x, int from_y, int to_x, int to_y, float code) {
  EraseCell(v_, from_x, from_y);
  PutPieceAtCell(v_, to_x, to_y, code);
}

void FieldView::MoverDestroyed(int x, int y) {
  // Unlike the other calls, outside display mode 0 this one plots no origin, because EraseCell is
  // skipped.
  if (DrawsField(v_)) EraseCell(v_, x, y);
}

void FieldView::ShellFlies(int x, int y, bool north_shell) {
  PutAtCell(v_, x, y, north_shell ? v_.sprites.NorthShell() : v_.sprites.SouthShell());
  // The shell stays on screen for the speed delay, then its cell is cleared.
  SpeedDelay(v_);
  EraseCell(v_, x, y);
}

// The hit flash on the target and a white frame around the shooter's cell,
// which stays until that cell is drawn again.
void FieldView::ShellHits(int shooter_x, int shooter_y, int x, int y) {
  PutAtCell(v_, x, y, v_.sprites.HitFlash());
  PlotFieldOrigin(v_);
  // The frame is not filled, so whatever the shooter's cell holds stays visible inside it.
  if (DrawsField(v_)) v_.m.screen.DrawBox(CellStep(shooter_x, shooter_y), Step(9, 9), kWhite, false);
}

void FieldView::TargetDestroyed(int x, int y) {
  PlotFieldOrigin(v_);
  PauseTone(v_);
  SpeedDelay(v_);
  // The tone and the delay come before the wreck, so the pause falls between the hit flash and the
  // wreck.
  PutAtCell(v_, x, y, v_.sprites.Wreck());
}

void FieldView::SelfDestructs(int x, int y) {
  PutAtCell(v_, x, y, v_.sprites.HitFlash());
  PauseTone(v_);
  SpeedDelay(v_);
  PutAtCell(v_, x, y, v_.sprites.Wreck());
}

// The same as SelfDestructs, but with one more origin plot before the tone.
void FieldView::NeighbourDestroyed(int x, int y) {
  PutAtCell(v_, x, y, v_.sprites.HitFlash());
  PlotFieldOrigin(v_);
  PauseTone(v_);
  SpeedDelay(v_);
  PutAtCell(v_, x, y, v_.sprites.Wreck());
}

void ShowStatus(Vostrel& v) {
  // An unseen screen gets no status in any display mode.
  if (!v.screen_shown()) return;
  const BattleState& b = v.field();
  Screen& screen = v.m.screen;
  if (v.mode_is(DisplayMode::kPictures)) {
    DrawNumberAt(v.m, b.north_score, 550, 120);
    DrawNumberAt(v.m, b.south_score, 550, 170);
    DrawNumberAt(v.m, b.click_counter, 550, 70);
  }
  // Text mode prints three labelled lines at rows 17, 18 and 20.
  if (v.mode_is(DisplayMode::kText)) {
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
  // Stealth mode puts everything on row 3, as C:, N: and S: each followed by its number.
  if (v.mode_is(DisplayMode::kStealth)) {
    screen.PlaceCursor(3, 1);
    screen.PrintText("C:", false);
    screen.PrintNumber(b.click_counter, false);
    screen.PrintText("N:", false);
    screen.PrintNumber(b.north_score, false);
    screen.PrintText("S:", false);
    screen.PrintNumber(b.south_score, true);
  }
}

}  // namespace talvanor
