// Shots and self-destruction: the only places where the engine waits (speed
// delay and pause tones), and the only ways to destroy a piece at a distance.
#include "battle/engine/engine.h"
#include "battle/engine/field_drawing.h"
#include "battle/outcome/reports.h"

namespace talvanor {
namespace {

// The range comes from the kind, so both armies share the same table. Kinds not listed get 0, and
// for them FireShell's loop never runs.
float WeaponRange(float kind) {
  float k = KindOf(kind);
  if (k == 1) return 10;
  if (k == 2 || k == 12) return 8;
  if (k == 5) return 5;
  if (k == 9 || k == 16) return 6;
  if (k == 10) return 4;
  return 0;
}

// The score belongs to the acting piece's army, even when the destroyed piece is one of its own.
float& OwnScore(BattleState& b) { return IsNorth(b.piece_kind) ? b.north_score : b.south_score; }

void Explode(Vostrel& v, int x, int y) {
  PutAtCell(v, x, y, v.sprites.HitFlash());
  PlotFieldOrigin(v);
  PauseTone(v);
  SpeedDelay(v);
}

// A key piece beside an explosion decides the battle, whichever army exploded.
void CheckKeyBeside(Vostrel& v, float code) {
  // Both keys are tested, whichever army's piece exploded.
  if (code == kNorthKey) ReportSouthVictory(v);
  if (code == kSouthKey) ReportNorthVictory(v);
}

void DestroyNeighbour(Vostrel& v, int x, int y) {
  BattleState& b = v.battle;
  // An empty neighbour gets no flash and no score.
  if (b.cell(x, y) == 0) return;
  b.cell(x, y) = 0;
  Explode(v, x, y);
  OwnScore(b) += 20;
  PutAtCell(v, x, y, v.sprites.Wreck());
}

}  // namespace

void FireShell(Vostrel& v) {
  BattleState& b = v.battle;
  int x = static_cast<int>(b.current.x);
  int y = static_cast<int>(b.current.y);
  bool north = IsNorth(b.piece_kind);
  const SpriteImage& shell = north ? v.sprites.NorthShell() : v.sprites.SouthShell();
  float range = WeaponRange(b.piece_kind);
  // The shell visits up to range cells; for a north kind 1 at row 35, rows 36-45 are tried, and
  // rows past 40 are skipped.
  for (int i = 1; i <= range; ++i) {
    int ty = north ? y + i : y - i;
    if (ty < 1 || ty > kFieldSize) continue;
    float target = b.cell(x, ty);
    if (target == 0) {
      PutAtCell(v, x, ty, shell);
      SpeedDelay(v);
      EraseCell(v, x, ty);
      continue;
    }
    bool hit = north ? (target > 50 && target != kSouthMine) : (target < 50 && target != kNorthMine);
    if (!hit) continue;  // the shell passes over its own army and enemy mines
    PutAtCell(v, x, ty, v.sprites.HitFlash());
    PlotFieldOrigin(v);
    // The outline is drawn at the shooter's own cell (row y), not at the target's row.
    if (v.mode_is(0)) v.m.screen.DrawBox(Step(10.0f * x, 10.0f * y), Step(9, 9), 15, false);
    if (north && target == kSouthKey) ReportNorthVictory(v);
    if (!north && target == kNorthKey) ReportSouthVictory(v);
    // A hit removes the target and adds 50 to the shooter's army.
    b.cell(x, ty) = 0;
    OwnScore(b) += 50;
    PlotFieldOrigin(v);
    PauseTone(v);
    SpeedDelay(v);
    PutAtCell(v, x, ty, v.sprites.Wreck());
    // The shell stops at the first cell it hits.
    return;
  }
}

void SelfDestruct(Vostrel& v) {
  BattleState& b = v.battle;
  int x = static_cast<int>(b.current.x);
  int y = static_cast<int>(b.current.y);
  PutAtCell(v, x, y, v.sprites.HitFlash());
  PauseTone(v);
  SpeedDelay(v);
  // The exploding piece adds 20 to its own army's score before its cell is cleared.
  OwnScore(b) += 20;
  PutAtCell(v, x, y, v.sprites.Wreck());
  b.cell(x, y) = 0;
  // Both keys are checked before either neighbour is destroyed. TakeTurn calls this only for x 2
  // to 39, so x - 1 and x + 1 stay inside the field.
  CheckKeyBeside(v, b.cell(x - 1, y));
  CheckKeyBeside(v, b.cell(x + 1, y));
  DestroyNeighbour(v, x - 1, y);
  DestroyNeighbour(v, x + 1, y);
}

}  // namespace talvanor
