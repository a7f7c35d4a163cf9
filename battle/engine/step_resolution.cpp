// Step resolution: the rules of close combat, applied in a fixed order; the
// first rule that decides the step ends the resolution.
#include "battle/engine/engine.h"
#include "battle/engine/field_drawing.h"
#include "battle/outcome/battle_keys.h"
#include "battle/outcome/reports.h"

namespace talvanor {
namespace {

constexpr float kRefused = 2;
constexpr float kDestroyed = 3;
constexpr float kCleared = 4;

// An enemy obstacle met by the mover: `clearers` take it, every other mover
// is destroyed (mines) or refused (barriers). True when the step is decided.
bool MeetObstacle(BattleState& b, float obstacle, float clearer1, float clearer2, bool destroys, float& start) {
  float k = b.piece_kind;
  if (k == clearer1 || k == clearer2) {
    if (b.destination_content == obstacle) b.step_result = kCleared;
    return false;
  }
  if (b.destination_content != obstacle) return false;
  if (destroys) {
    start = 0;
    b.step_result = kDestroyed;
  } else {
    b.step_result = kRefused;
  }
  return true;
}

// Rules 1-9; true when the step is decided without a move.
bool StepIsStopped(BattleState& b, float& start) {
  float k = b.piece_kind;
  float c = b.destination_content;
  if ((k > 50 && c > 50) || (k < 50 && c < 50 && c != 0)) {
    b.step_result = kRefused;
    return true;
  }
  if (MeetObstacle(b, kNorthMine, 54, 68, true, start)) return true;
  if (MeetObstacle(b, kSouthMine, 4, 18, true, start)) return true;
  if (MeetObstacle(b, kNorthBarrier, 53, 68, false, start)) return true;
  if (MeetObstacle(b, kSouthBarrier, 3, 18, false, start)) return true;
  if (b.step_result == kCleared) return false;
  // Kind 18 cannot take the enemy key piece: it dies and the enemy scores.
  if (k == 18 && c == kSouthKey) {
    start = 0;
    b.south_score += 100;
    b.step_result = kDestroyed;
    return true;
  }
  if (k == 68 && c == kNorthKey) {
    start = 0;
    b.north_score += 100;
    b.step_result = kDestroyed;
    return true;
  }
  // A weaker mover dies; the key piece is outside the rule both ways.
  float a = KindOf(k);
  float d = KindOf(c);
  if (a < d && d != 9 && a != 9) {
    start = 0;
    if (k > 50) b.south_score += 1;
    if (k < 50) b.north_score += 1;
    b.step_result = kDestroyed;
    return true;
  }
  return false;
}

}  // namespace

void ResolveStep(Vostrel& v) {
  PollBattleKeys(v);
  BattleState& b = v.battle;
  int mx = static_cast<int>(b.current.x);
  int my = static_cast<int>(b.current.y);
  float& start = b.cell(mx, my);
  if (StepIsStopped(b, start)) return;

  EraseCell(v, mx, my);
  PutPieceAtCell(v, static_cast<int>(b.destination.x), static_cast<int>(b.destination.y), b.piece_kind);
  start = 0;
  float c = b.destination_content;
  if (c >= 1 && c <= 18) {
    if (c == kNorthKey) ReportSouthVictory(v);
    b.south_score += c;
  } else if (c >= 51 && c <= 68) {
    if (c == kSouthKey) ReportNorthVictory(v);
    b.north_score += c - 50;
  }
}

}  // namespace talvanor
