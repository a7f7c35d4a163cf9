// The rules of a battle, written once for any observer: Battle instantiates
// them for the program's observer and for NullObserver, with which the
// compiler sees through every call. A rule returns Progress::kGoesOn, or the
// ending or stop it met, which every caller passes straight up: a battle's
// end leaves the state exactly as it stood at that moment.
#pragma once

#include "battle/rules/battle.h"
#include "battle/rules/piece_kinds.h"
#include "battle/rules/random_digit.h"

namespace talvanor {

// The kind entry of a code that takes turns or is a mine or barrier (a whole
// 1-18 or 51-68); nullptr for any other value a damaged army file may hold.
inline const PieceKind* KindEntry(float code) {
  if (!(code >= 1 && code <= 68)) return nullptr;
  const int whole = static_cast<int>(code);
  if (static_cast<float>(whole) != code) return nullptr;
  const int kind = whole > kSouthCodeOffset ? whole - kSouthCodeOffset : whole;
  if (kind > kPieceKinds) return nullptr;
  return &PieceKindOf(kind);
}

template <class Observer>
class Engine {
 public:
  Engine(Battle& battle, Observer& observer) : battle_(battle), b_(battle.state_), o_(observer) {}

  Progress RunClick();
  Progress DispatchCell();
  Progress TakeTurn();
  Progress ResolveStep();
  Progress FireShell();
  Progress SelfDestruct();

 private:
  template <bool kForward>
  Progress Scan();
  bool StepIsStopped(const PieceKind* kind, float& start);
  void Home(int x, int y);

  Progress End(Ending ending) {
    battle_.ending_ = ending;
    return Progress::kEnded;
  }
  Progress Stop() {
    battle_.stopped_ = true;
    return Progress::kStopped;
  }
  float& OwnScore() { return IsNorth(b_.piece_kind) ? b_.north_score : b_.south_score; }
  int CurrentX() const { return static_cast<int>(b_.current.x); }
  int CurrentY() const { return static_cast<int>(b_.current.y); }

  Battle& battle_;
  BattleState& b_;
  Observer& o_;
};

}  // namespace talvanor

#include "battle/rules/battle_clock.h"
#include "battle/rules/piece_turn.h"
#include "battle/rules/step_resolution.h"
#include "battle/rules/weapons.h"
