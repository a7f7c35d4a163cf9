// Drawing into the battlefield and the engine's pauses. Every drawing first
// plots the field origin (100, 25), in every display mode, so that the cell is
// reached by a relative step from it; the pictures themselves appear only in
// display mode 0.
#pragma once

#include "battle/shell/vostrel.h"
#include "screenkit/pictures.h"

namespace talvanor {

inline void PlotFieldOrigin(Vostrel& v) { v.m.screen.PlotPoint(At(100, 25)); }

// Plots the origin; in display mode 0 fills cell (x, y) with the empty colour.
void EraseCell(Vostrel& v, int x, int y);
// Plots the origin; in display mode 0 puts `image` at cell (x, y).
void PutAtCell(Vostrel& v, int x, int y, const SpriteImage& image);
// Plots the origin; in display mode 0 puts the sprite of `code`, if it has one.
void PutPieceAtCell(Vostrel& v, int x, int y, float code);
// The 37 Hz one-tick pause tone (display mode 0, sound on only).
void PauseTone(Vostrel& v);
// The speed delay: counting steps, in every display mode.
void SpeedDelay(Vostrel& v);

}  // namespace talvanor
