// A battle recorded for watching: what the field shows and holds at its start
// and the changes of every click, taken from the rules themselves by an
// observer, so a player that only applies the changes shows the battle exactly.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/rules/army_file.h"
#include "battle/rules/battle.h"
#include "battle/rules/battle_state.h"

namespace talvanor::wartool {

// What a cell of the field shows: the sprite of a piece code (1-18, 51-68),
// the hit flash or the wreck mark (their picture numbers), the empty colour,
// or the battle picture beneath where a cell code has no sprite.
inline constexpr int kEmptyTile = 0;
inline constexpr int kHitFlashTile = 100;
inline constexpr int kWreckTile = 104;
inline constexpr int kBeneathTile = -1;

struct CellLook {
  int tile = kEmptyTile;
  bool framed = false;  // the white frame of a shooter, until the cell is drawn again
  bool operator==(const CellLook&) const = default;
};

struct CellChange {
  int cell;  // row-major index, row 1 first
  float code;
  CellLook look;
};

struct ArmyCounts {
  int pieces = 0;
  int keys = 0;
};

// The field after a click, as the changes from the one before.
struct ClickFrame {
  std::vector<CellChange> changes;
  float click_counter = 0;
  float north_score = 0;
  float south_score = 0;
  uint64_t field_hash = 0;
  ArmyCounts north;
  ArmyCounts south;
};

struct BattleFilm {
  std::array<float, kFieldCells> start_codes{};
  std::array<CellLook, kFieldCells> start_looks{};
  uint64_t start_hash = 0;
  ArmyCounts north;  // at the start
  ArmyCounts south;
  std::vector<ClickFrame> clicks;  // the last one is the click the battle ended in
  Outcome outcome{};
};

// The looks of the field once the battle program has drawn both armies.
std::array<CellLook, kFieldCells> StartLooks(const BattleState& placed);

// Plays the battle to its end, recording every click.
BattleFilm RecordBattle(const ArmyFile& south, const ArmyFile& north, uint32_t start_state);

// The field's codes and looks after `clicks` clicks of the film (0: the start).
struct FieldPicture {
  std::array<float, kFieldCells> codes{};
  std::array<CellLook, kFieldCells> looks{};
};
FieldPicture FieldAfter(const BattleFilm& film, size_t clicks);

// The stealth line's text for the counts after a click: "C: 12 N: 3 S: 5 ".
std::string StealthLine(float click_counter, float north_score, float south_score);

// What happened in a click, for the next-event jumps: "3 pieces destroyed",
// "north key piece taken", the ending. Empty when nothing did.
std::string ClickEvents(const ArmyCounts& north_before, const ArmyCounts& south_before, const ClickFrame& click,
                        const std::optional<Ending>& ending);

// "South wins: the north key piece is taken." and the like.
std::string EndingText(Ending ending);

}  // namespace talvanor::wartool
