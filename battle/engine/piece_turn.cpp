// The piece turn: the clock's digit, overridden by the shared turn counter and
// by homing, becomes at most one step or one shot.
#include "battle/engine/engine.h"
#include "battle/engine/field_drawing.h"
#include "battle/outcome/reports.h"

namespace talvanor {
namespace {

bool IsHomingKind(float kind) {
  return kind == 3 || kind == 4 || kind == 18 || kind == 53 || kind == 54 || kind == 68;
}

bool IsSelfDestroyingKind(float kind) { return kind == 6 || kind == 18 || kind == 56 || kind == 68; }

void ApplyTurnCounter(BattleState& b) {
  b.turn_counter += 1;
  float t = b.turn_counter;
  if (t != 5 && (b.piece_kind == kNorthKey || b.piece_kind == kSouthKey)) b.random_digit = 4;
  if (t == 2) b.random_digit = 0;
  if (t == 5) b.turn_counter = 0;
}

// Turns the digit into a step towards the enemy key piece along one axis.
void Home(BattleState& b, FieldCell start) {
  b.axis_toggle = b.axis_toggle == 1 ? 2 : 1;
  bool north = IsNorth(b.piece_kind);
  FieldCell target = north ? b.south_key : b.north_key;
  if (b.axis_toggle == 1 && target.x > start.x) {
    b.random_digit = 2;
  } else if (b.axis_toggle == 1 && target.x < start.x) {
    b.random_digit = 1;
  } else if (b.axis_toggle == 2 && target.y > start.y) {
    b.random_digit = north ? 5 : 3;
  } else if (b.axis_toggle == 2 && target.y < start.y) {
    b.random_digit = north ? 3 : 5;
  }
}

// Where the digit sends the piece; false when it asks for no step or the
// step would leave the field.
bool StepDestination(const BattleState& b, int x, int y, int& dx, int& dy) {
  float digit = b.random_digit;
  bool south = IsSouth(b.piece_kind);
  bool north = IsNorth(b.piece_kind);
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

}  // namespace

void TakeTurn(Vostrel& v) {
  BattleState& b = v.battle;
  FieldCell start = b.current;
  int x = static_cast<int>(start.x);
  int y = static_cast<int>(start.y);
  b.step_result = 1;
  ApplyTurnCounter(b);
  if ((b.random_digit == 0 || IsHomingKind(b.piece_kind)) && b.random_digit < 5) Home(b, start);

  bool after_action = true;  // false: skip the goal-row and self-destruction tests
  int dx = 0;
  int dy = 0;
  if (StepDestination(b, x, y, dx, dy)) {
    b.destination_content = b.cell(dx, dy);
    b.destination = {static_cast<float>(dx), static_cast<float>(dy)};
    ResolveStep(v);
    if (b.step_result == 2) {
      after_action = false;
    } else if (b.step_result == 3) {
      if (v.mode_is(0)) EraseCell(v, x, y);
      after_action = false;
    } else {
      b.cell(dx, dy) = b.piece_kind;
    }
  } else if (b.random_digit == 4) {
    FireShell(v);
  }

  if (after_action) {
    if (b.piece_kind == kNorthKey && y == kFieldSize) ReportNorthVictory(v);
    if (b.piece_kind == kSouthKey && y == 1) ReportSouthVictory(v);
    int goal_row = IsNorth(b.piece_kind) ? kFieldSize : 1;
    if (IsSelfDestroyingKind(b.piece_kind) && b.axis_toggle == 2 && y == goal_row && x >= 2 && x <= 39) {
      SelfDestruct(v);
    }
  }
  if (b.piece_kind == kNorthKey) b.north_key = start;
  if (b.piece_kind == kSouthKey) b.south_key = start;
}

}  // namespace talvanor
