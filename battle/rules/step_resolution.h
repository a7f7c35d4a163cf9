// Step resolution: the rules of close combat, applied in a fixed order; the
// first rule that decides the step ends the resolution. One of the Engine's
// rule files: it stands alone, and engine.h includes it for every user.
#pragma once

#include "battle/rules/engine.h"

namespace talvanor {

// An enemy obstacle met by the mover: a `clearer` takes it, every other mover
// is destroyed (mines) or refused (barriers). True when the step is decided.
inline bool MeetObstacle(BattleState& b, float obstacle, bool clearer, bool destroys) {
  if (clearer) {
    if (b.destination_content == obstacle) b.step_result = kObstacleCleared;
    return false;
  }
  if (b.destination_content != obstacle) return false;
  b.step_result = destroys ? kMoverDestroyed : kStepRefused;
  return true;
}

// Rules 1-9 for an occupied destination; true when the step is decided
// without a move (the caller empties the start cell of a destroyed mover).
// Onto an empty cell every step moves.
template <class Observer>
bool Engine<Observer>::StepIsStopped(const Actor& a) {
  BattleState& b = b_;
  const float c = b.destination_content;
  // A step onto the mover's own army is refused.
  if ((!a.north && IsSouth(c)) || (a.north && IsNorthPiece(c))) {
    b.step_result = kStepRefused;
    return true;
  }
  const PieceKind& kind = *a.kind;
  if (MeetObstacle(b, kNorthMine, !a.north && kind.clears_mines, true)) return true;
  if (MeetObstacle(b, kSouthMine, a.north && kind.clears_mines, true)) return true;
  if (MeetObstacle(b, kNorthBarrier, !a.north && kind.clears_barriers, false)) return true;
  if (MeetObstacle(b, kSouthBarrier, a.north && kind.clears_barriers, false)) return true;
  if (b.step_result == kObstacleCleared) return false;
  // The hunter cannot take the enemy key piece: it dies and the enemy scores
  // (NOT-BUGS.md).
  if (kind.code == kHunterKind && c == (a.north ? kSouthKey : kNorthKey)) {
    (a.north ? b.south_score : b.north_score) += 100;
    b.step_result = kMoverDestroyed;
    return true;
  }
  // A weaker mover dies and its own army scores; the key piece is outside
  // the rule both ways.
  const auto strength = static_cast<float>(kind.strength);
  const float defender = KindOf(c);
  constexpr auto key = static_cast<float>(kKeyPieceKind);
  if (strength < defender && defender != key && strength != key) {
    OwnScore(a) += 1;
    b.step_result = kMoverDestroyed;
    return true;
  }
  return false;
}

template <class Observer>
Progress Engine<Observer>::ResolveStep() {
  Actor a{};
  if (!ActorFromVariables(a)) return Progress::kGoesOn;
  return Step(a, static_cast<int>(b_.destination.x), static_cast<int>(b_.destination.y));
}

// The attempted step of `a` into (dx, dy), after the key poll. On a move the
// start cell is cleared and the mover drawn; the caller writes the
// destination cell.
template <class Observer>
inline Progress Engine<Observer>::Step(const Actor& a, int dx, int dy) {
  const float c = b_.cell(dx, dy);
  b_.destination_content = c;
  b_.destination = {static_cast<float>(dx), static_cast<float>(dy)};
  if (!o_.StepBegins()) return Stop();
  if (c != 0 && StepIsStopped(a)) {
    if (b_.step_result == kMoverDestroyed) Empty(a.x, a.y);
    return Progress::kGoesOn;
  }

  o_.PieceMoved(a.x, a.y, dx, dy, b_.piece_kind);
  Empty(a.x, a.y);
  // Taking an enemy piece scores its kind; only whole piece codes count.
  constexpr auto kinds = static_cast<float>(kPieceKinds);
  if (c >= 1 && c <= kinds) {
    if (c == kNorthKey) return End(Ending::kSouth);
    b_.south_score += c;
  } else if (c >= kSouthCodes + 1 && c <= kSouthCodes + kinds) {
    if (c == kSouthKey) return End(Ending::kNorth);
    b_.north_score += c - kSouthCodes;
  }
  return Progress::kGoesOn;
}

}  // namespace talvanor
