// The piece turn: the clock's digit, overridden by the shared turn counter and
// by homing, becomes at most one step or one shot; then the goal row,
// self-destruction and the key position. One of the Engine's rule files: it
// stands alone, and engine.h includes it for every user.
#pragma once

#include "battle/rules/engine.h"

namespace talvanor {

inline constexpr int kHomingDigit = 0;  // the digit of a turn spent homing
inline constexpr int kFireDigit = 4;
// The axis toggle: homing steers across (1) or along the columns (2).
inline constexpr float kAcross = 1;
inline constexpr float kAlongColumns = 2;

// The step a digit asks for: 1 west, 2 east, 3 back towards the own home
// row, 5-9 forward; 0 and 4 (fire) ask for none. Index [north][digit].
struct StepOffset {
  int dx;
  int dy;
};
inline constexpr StepOffset kDigitSteps[2][10] = {
    {{0, 0}, {-1, 0}, {1, 0}, {0, 1}, {0, 0}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}},  // south
    {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},      // north
};

inline bool OnField(int x, int y) { return x >= 1 && x <= kFieldSize && y >= 1 && y <= kFieldSize; }

// Homing: the axis toggle flips (1 becomes 2, anything else 1) and the digit
// turns into a step towards the enemy key piece along that axis, or stays
// when the piece is level with the target on it. Worked out without
// branches, as the caller's choice of whether to home at all is: which way a
// piece goes is as random as its digit.
struct Homing {
  float axis_toggle;
  int digit;
};
inline Homing HomeTowards(const BattleState& b, bool north, int x, int y, int digit) {
  const bool across = b.axis_toggle != kAcross;  // the new toggle is kAcross
  const FieldCell target = north ? b.south_key : b.north_key;
  const float here = across ? static_cast<float>(x) : static_cast<float>(y);
  const float there = across ? target.x : target.y;
  const int higher = across ? 2 : (north ? 5 : 3);  // east, or towards row 40
  const int lower = across ? 1 : (north ? 3 : 5);   // west, or towards row 1
  return {across ? kAcross : kAlongColumns, there > here ? higher : there < here ? lower : digit};
}

template <class Observer>
Progress Engine<Observer>::TakeTurn() {
  Actor a{};
  if (!ActorFromVariables(a)) return Progress::kGoesOn;
  return Turn(a, DigitVariable());
}

template <class Observer>
inline Progress Engine<Observer>::Turn(const Actor& a, int digit) {
  b_.step_result = kStepMoved;
  // The turn counter, shared by both armies: values 1, 3 and 4 make a key
  // piece fire, 2 makes every piece home, 5 starts the cycle again. A key
  // piece thus fires three turns in five (NOT-BUGS.md).
  constexpr float kHomingTurn = 2;
  constexpr float kCycleTurn = 5;
  const float t = b_.turn_counter + 1;
  b_.turn_counter = t == kCycleTurn ? 0.0f : t;
  digit = ((t != kCycleTurn) & (a.kind->code == kKeyPieceKind)) ? kFireDigit : digit;
  digit = t == kHomingTurn ? kHomingDigit : digit;
  const bool homes = ((digit == kHomingDigit) | a.kind->homing) & (digit < 5);
  const Homing homing = HomeTowards(b_, a.north, a.x, a.y, digit);
  b_.axis_toggle = homes ? homing.axis_toggle : b_.axis_toggle;
  digit = homes ? homing.digit : digit;
  b_.random_digit = static_cast<float>(digit);

  bool after_action = true;  // false: the goal-row and self-destruction tests are skipped
  const StepOffset step = kDigitSteps[a.north][digit];
  const int dx = a.x + step.dx;
  const int dy = a.y + step.dy;
  if ((step.dx != 0 || step.dy != 0) && OnField(dx, dy)) {
    if (const Progress moved = Step(a, dx, dy); moved != Progress::kGoesOn) return moved;
    if (b_.step_result == kStepRefused) {
      after_action = false;
    } else if (b_.step_result == kMoverDestroyed) {
      o_.MoverDestroyed(a.x, a.y);
      after_action = false;
    } else {
      Occupy(dx, dy, b_.piece_kind);
    }
  } else if (digit == kFireDigit) {
    if (const Progress shot = Fire(a); shot != Progress::kGoesOn) return shot;
  }

  if (after_action) {
    // A key piece wins on a turn that began on its goal row, not on the step
    // that reached it (NOT-BUGS.md).
    const int goal_row = a.north ? kFieldSize : 1;
    if (a.kind->code == kKeyPieceKind && a.y == goal_row) return End(a.north ? Ending::kNorth : Ending::kSouth);
    if (a.y == goal_row && a.kind->self_destroying && b_.axis_toggle == kAlongColumns && a.x >= 2 &&
        a.x <= kFieldSize - 1) {
      if (const Progress blast = Blast(a); blast != Progress::kGoesOn) return blast;
    }
  }
  if (a.kind->code == kKeyPieceKind) {
    (a.north ? b_.north_key : b_.south_key) = {static_cast<float>(a.x), static_cast<float>(a.y)};
  }
  return Progress::kGoesOn;
}

}  // namespace talvanor
