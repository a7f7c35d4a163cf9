// The piece turn: the clock's digit, overridden by the shared turn counter and
// by homing, becomes at most one step or one shot; then the goal row,
// self-destruction and the key position. Part of engine.h.
#pragma once

namespace talvanor {

// Where the digit sends a piece from (x, y); false when it asks for no step
// or the step would leave the field.
inline bool StepDestination(const BattleState& b, int x, int y, int& dx, int& dy) {
  const float digit = b.random_digit;
  const bool south = IsSouth(b.piece_kind);
  const bool north = IsNorth(b.piece_kind);
  dx = x;
  dy = y;
  if (digit == 1 && x > 1) {
    dx = x - 1;
  } else if (digit == 2 && x < kFieldSize) {
    dx = x + 1;
  } else if (south && digit >= 5 && y > 1) {
    dy = y - 1;
  } else if (north && digit >= 5 && y < kFieldSize) {
    dy = y + 1;
  } else if (south && digit == 3 && y < kFieldSize) {
    dy = y + 1;
  } else if (north && digit == 3 && y > 1) {
    dy = y - 1;
  } else {
    return false;
  }
  return true;
}

// Counter values 1, 3 and 4 make a key piece fire; 2 makes every piece home.
inline void ApplyTurnCounter(BattleState& b) {
  b.turn_counter += 1;
  const float t = b.turn_counter;
  if (t != 5 && (b.piece_kind == kNorthKey || b.piece_kind == kSouthKey)) b.random_digit = 4;
  if (t == 2) b.random_digit = 0;
  if (t == 5) b.turn_counter = 0;
}

// Turns the digit into a step towards the enemy key piece along one axis.
template <class Observer>
void Engine<Observer>::Home(int x, int y) {
  b_.axis_toggle = b_.axis_toggle == 1 ? 2 : 1;
  const bool north = IsNorth(b_.piece_kind);
  const FieldCell target = north ? b_.south_key : b_.north_key;
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  if (b_.axis_toggle == 1 && target.x > fx) {
    b_.random_digit = 2;
  } else if (b_.axis_toggle == 1 && target.x < fx) {
    b_.random_digit = 1;
  } else if (b_.axis_toggle == 2 && target.y > fy) {
    b_.random_digit = north ? 5 : 3;
  } else if (b_.axis_toggle == 2 && target.y < fy) {
    b_.random_digit = north ? 3 : 5;
  }
}

template <class Observer>
Progress Engine<Observer>::TakeTurn() {
  const int x = CurrentX();
  const int y = CurrentY();
  const PieceKind* kind = KindEntry(b_.piece_kind);
  b_.step_result = 1;
  ApplyTurnCounter(b_);
  if ((b_.random_digit == 0 || (kind != nullptr && kind->homing)) && b_.random_digit < 5) Home(x, y);

  bool after_action = true;  // false: the goal-row and self-destruction tests are skipped
  int dx = 0;
  int dy = 0;
  if (StepDestination(b_, x, y, dx, dy)) {
    b_.destination_content = b_.cell(dx, dy);
    b_.destination = {static_cast<float>(dx), static_cast<float>(dy)};
    if (const Progress step = ResolveStep(); step != Progress::kGoesOn) return step;
    if (b_.step_result == 2) {
      after_action = false;
    } else if (b_.step_result == 3) {
      o_.MoverDestroyed(x, y);
      after_action = false;
    } else {
      b_.cell(dx, dy) = b_.piece_kind;
    }
  } else if (b_.random_digit == 4) {
    if (const Progress shot = FireShell(); shot != Progress::kGoesOn) return shot;
  }

  if (after_action) {
    // A key piece wins on a turn that began on its goal row.
    if (b_.piece_kind == kNorthKey && y == kFieldSize) return End(Ending::kNorth);
    if (b_.piece_kind == kSouthKey && y == 1) return End(Ending::kSouth);
    const int goal_row = IsNorth(b_.piece_kind) ? kFieldSize : 1;
    if (kind != nullptr && kind->self_destroying && b_.axis_toggle == 2 && y == goal_row && x >= 2 &&
        x <= kFieldSize - 1) {
      if (const Progress blast = SelfDestruct(); blast != Progress::kGoesOn) return blast;
    }
  }
  const FieldCell start{static_cast<float>(x), static_cast<float>(y)};
  if (b_.piece_kind == kNorthKey) b_.north_key = start;
  if (b_.piece_kind == kSouthKey) b_.south_key = start;
  return Progress::kGoesOn;
}

}  // namespace talvanor
