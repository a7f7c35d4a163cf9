/*
 * Cell helpers for the engine: each one plots the origin and then draws at a step relative to it,
 * so cell (3, 2) lands at (130, 45).
 */
#include "battle/engine/field_drawing.h"

namespace talvanor {
namespace {

// The step is 10 pixels per cell along each axis.
Point CellStep(int x, int y) { return Step(10.0f * x, 10.0f * y); }

}  // namespace

void EraseCell(Vostrel& v, int x, int y) {
  PlotFieldOrigin(v);
  // A 9 x 9 step fills a 10 x 10 box in colour 10, the empty-cell colour.
  if (v.mode_is(0)) v.m.screen.DrawBox(CellStep(x, y), Step(9, 9), 10, true);
}

void PutAtCell(Vostrel& v, int x, int y, const SpriteImage& image) {
  PlotFieldOrigin(v);
  if (v.mode_is(0)) v.m.screen.PutImage(CellStep(x, y), image, PutAction::Copy);
}

void PutPieceAtCell(Vostrel& v, int x, int y, float code) {
  PlotFieldOrigin(v);
  if (!v.mode_is(0)) return;
  if (const SpriteImage* image = v.sprites.Piece(code)) v.m.screen.PutImage(CellStep(x, y), *image, PutAction::Copy);
}

void PauseTone(Vostrel& v) {
  if (v.mode_is(0) && v.sound_on()) v.m.PlayTone(37, 1);
}

void SpeedDelay(Vostrel& v) {
  // A setting below 1 gives no delay.
  if (v.settings.speed_delay >= 1) v.m.CountDelay(v.settings.speed_delay);
}

}  // namespace talvanor
