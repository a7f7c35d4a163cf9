// The battlefield and the engine's variables. Every number is a 32-bit float,
// as in the rest of the game; a cell holds whatever code its army file gave
// it, so the rules compare codes and never assume they are whole numbers.
#pragma once

#include <array>
#include <cstdint>
#include <span>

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

// Side and kind of a code: below 50 north, above 50 south (the south army's
// codes are its kinds plus 50).
inline constexpr float kSouthCodes = 50;
inline bool IsNorth(float code) { return code < kSouthCodes; }
inline bool IsSouth(float code) { return code > kSouthCodes; }
// A north piece: any code below 50 but the empty cell's 0.
inline bool IsNorthPiece(float code) { return IsNorth(code) && code != 0; }
// Kind number of a code (also its strength in close combat).
inline float KindOf(float code) { return IsSouth(code) ? code - kSouthCodes : code; }

// The step result engine variable.
inline constexpr float kStepMoved = 1;
inline constexpr float kStepRefused = 2;
inline constexpr float kMoverDestroyed = 3;
inline constexpr float kObstacleCleared = 4;  // moved onto an enemy mine or barrier it takes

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
  float random_digit = 0;  // the digit of the last visited cell, as its turn left it
  float piece_kind = 0;    // code of the acting piece
  float destination_content = 0;
  float step_result = kStepMoved;
  FieldCell current;
  FieldCell destination;
  FieldCell north_key;     // (0, 0) until the key piece's first turn: homing heads there (NOT-BUGS.md)
  FieldCell south_key;
  uint32_t random_state = 0;  // the 24-bit generator

  float& cell(int x, int y) { return cells[(y - 1) * kFieldSize + (x - 1)]; }
  float cell(int x, int y) const { return cells[(y - 1) * kFieldSize + (x - 1)]; }
};

// FNV-1a 64 over cell codes in order, each as its 4-byte little-endian IEEE
// single: two fields (or armies) that agree on it agree on every cell.
uint64_t CellsHash(std::span<const float> cells);

// CellsHash of the 1600 cells, row 1 to 40, column 1 to 40.
inline uint64_t FieldHash(const BattleState& battle) { return CellsHash(battle.cells); }

}  // namespace talvanor
