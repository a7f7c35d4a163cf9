// Step resolution: the rules of close combat, applied in a fixed order; the
// first rule that decides the step ends the resolution. Part of engine.h.
#pragma once

namespace talvanor {

inline constexpr float kStepRefused = 2;
inline constexpr float kMoverDestroyed = 3;
inline constexpr float kObstacleCleared = 4;

// An enemy obstacle met by the mover: a `clearer` takes it, every other mover
// is destroyed (mines) or refused (barriers). True when the step is decided.
inline bool MeetObstacle(BattleState& b, float obstacle, bool clearer, bool destroys, float& start) {
  if (clearer) {
    if (b.destination_content == obstacle) b.step_result = kObstacleCleared;
    return false;
  }
  if (b.destination_content != obstacle) return false;
  if (destroys) {
    start = 0;
    b.step_result = kMoverDestroyed;
  } else {
    b.step_result = kStepRefused;
  }
  return true;
}

// Rules 1-9; true when the step is decided without a move.
template <class Observer>
bool Engine<Observer>::StepIsStopped(const PieceKind* kind, float& start) {
  BattleState& b = b_;
  const float k = b.piece_kind;
  const float c = b.destination_content;
  if ((k > 50 && c > 50) || (k < 50 && c < 50 && c != 0)) {
    b.step_result = kStepRefused;
    return true;
  }
  const bool south_mover = k > 50;
  const bool north_mover = k < 50;
  const bool clears_mines = kind != nullptr && kind->clears_mines;
  const bool clears_barriers = kind != nullptr && kind->clears_barriers;
  if (MeetObstacle(b, kNorthMine, south_mover && clears_mines, true, start)) return true;
  if (MeetObstacle(b, kSouthMine, north_mover && clears_mines, true, start)) return true;
  if (MeetObstacle(b, kNorthBarrier, south_mover && clears_barriers, false, start)) return true;
  if (MeetObstacle(b, kSouthBarrier, north_mover && clears_barriers, false, start)) return true;
  if (b.step_result == kObstacleCleared) return false;
  // Kind 18 cannot take the enemy key piece: it dies and the enemy scores.
  if (k == 18 && c == kSouthKey) {
    start = 0;
    b.south_score += 100;
    b.step_result = kMoverDestroyed;
    return true;
  }
  if (k == 68 && c == kNorthKey) {
    start = 0;
    b.north_score += 100;
    b.step_result = kMoverDestroyed;
    return true;
  }
  // A weaker mover dies and its own army scores; the key piece is outside
  // the rule both ways.
  const float a = KindOf(k);
  const float d = KindOf(c);
  if (a < d && d != 9 && a != 9) {
    start = 0;
    if (k > 50) b.south_score += 1;
    if (k < 50) b.north_score += 1;
    b.step_result = kMoverDestroyed;
    return true;
  }
  return false;
}

template <class Observer>
Progress Engine<Observer>::ResolveStep() {
  if (!o_.StepBegins()) return Stop();
  const int mx = CurrentX();
  const int my = CurrentY();
  float& start = b_.cell(mx, my);
  if (StepIsStopped(KindEntry(b_.piece_kind), start)) return Progress::kGoesOn;

  o_.PieceMoved(mx, my, static_cast<int>(b_.destination.x), static_cast<int>(b_.destination.y), b_.piece_kind);
  start = 0;
  const float c = b_.destination_content;
  if (c >= 1 && c <= 18) {
    if (c == kNorthKey) return End(Ending::kSouth);
    b_.south_score += c;
  } else if (c >= 51 && c <= 68) {
    if (c == kSouthKey) return End(Ending::kNorth);
    b_.north_score += c - 50;
  }
  return Progress::kGoesOn;
}

}  // namespace talvanor
