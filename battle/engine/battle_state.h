// The battlefield and the engine's variables. Every number is a 32-bit float,
// as in the rest of the program; a cell holds whatever code its army file gave
// it, so the rules below compare codes and never assume they are whole numbers.
#pragma once

#include <array>

namespace talvanor {

inline constexpr int kFieldSize = 40;
inline constexpr int kFieldCells = kFieldSize * kFieldSize;
inline constexpr float kClickLimit = 150;

// Codes with a rule of their own.
inline constexpr float kNorthKey = 9;
inline constexpr float kSouthKey = 59;
inline constexpr float kNorthMine = 7;
inline constexpr float kSouthMine = 57;
inline constexpr float kNorthBarrier = 8;
inline constexpr float kSouthBarrier = 58;

// Side and kind of a code: below 50 north, above 50 south.
inline bool IsNorth(float code) { return code < 50; }
inline bool IsSouth(float code) { return code > 50; }
// Kind number of a code (also its strength in close combat).
inline float KindOf(float code) { return code > 50 ? code - 50 : code; }

struct FieldCell {
  float x = 0;
  float y = 0;
};

struct BattleState {
  // Row-major, row 1 (north edge) first. Callers keep 1 <= x, y <= 40.
  std::array<float, kFieldCells> cells{};

  float scan_toggle = 1;   // 1: forward scan next, 2: backward
  float click_counter = 0;
  float north_score = 0;
  float south_score = 0;
  float axis_toggle = 1;   // 1: homing steers across, 2: along the columns
  float turn_counter = 0;  // cycles 1..5 over the turns of both armies
  float random_digit = 0;
  float piece_kind = 0;    // code of the acting piece
  float destination_content = 0;
  float step_result = 1;   // 1 moved, 2 refused, 3 mover destroyed, 4 moved onto a cleared obstacle
  FieldCell current;
  FieldCell destination;
  FieldCell north_key;
  FieldCell south_key;

  float& cell(int x, int y) { return cells[(y - 1) * kFieldSize + (x - 1)]; }
  float cell(int x, int y) const { return cells[(y - 1) * kFieldSize + (x - 1)]; }

  // The start state of every battle (the turn counter and key positions are
  // left alone: they start at 0 with the program).
  void ResetForBattle() {
    scan_toggle = 1;
    north_score = 0;
    south_score = 0;
    click_counter = 0;
    axis_toggle = 1;
  }
};

}  // namespace talvanor
