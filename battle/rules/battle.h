// One battle as a value: two armies placed on the field and a 24-bit start
// state of the random generator, run click by click or to its end. Nothing
// global is touched, so any number of battles may run at once on any threads.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "battle/rules/army_file.h"
#include "battle/rules/battle_state.h"
#include "battle/rules/cell_draws.h"
#include "battle/rules/field_masks.h"
#include "battle/rules/observer.h"

namespace talvanor {

// Raised whenever a change of the rules changes any battle, so that a
// recorded battle from other rules is refused instead of played wrong.
inline constexpr int kRulesVersion = 1;

enum class Ending { kNorth, kSouth, kTimeNorth, kTimeSouth, kDraw };

// The ending when the clock runs out: the higher score wins, equal scores draw.
constexpr Ending TimeLimitEnding(float north_score, float south_score) {
  return north_score > south_score   ? Ending::kTimeNorth
         : north_score < south_score ? Ending::kTimeSouth
                                     : Ending::kDraw;
}

// "north", "south", "time-north", "time-south", "draw".
std::string_view EndingName(Ending ending);

struct Outcome {
  Ending ending;
  float click_counter;
  float north_score;
  float south_score;
};

// What a click (or a single rule) leaves: the battle goes on, it has ended
// (ending() tells how), or the observer stopped it before a step.
enum class Progress { kGoesOn, kEnded, kStopped };

// Places the north army in rows 1-20 as stored and the south army turned
// through 180 degrees into rows 21-40, with 50 added to its codes (a sum of
// exactly 50 is an empty cell). Every cell is written.
void PlaceArmies(BattleState& battle, const ArmyFile& south, const ArmyFile& north);

class Battle {
 public:
  // An empty field; the generator at `start_state`.
  explicit Battle(uint32_t start_state = 0);
  // Both armies placed; `start_state` is the generator's state as the first
  // click begins.
  Battle(const ArmyFile& south, const ArmyFile& north, uint32_t start_state);

  // This battle, not yet begun, from another start state: many battles of one
  // pairing copy one placement of the armies instead of placing them anew.
  Battle WithStartState(uint32_t start_state) const;

  // One click: the scan of all 1600 cells, then the time limit. Once the
  // battle has ended or was stopped a click does nothing.
  Progress RunClick();
  Progress RunClick(BattleObserver& observer);
  // The same click for an observer that does not watch the scan's visits
  // (rows and cells): quicker, and the same battle.
  Progress RunClickWithoutVisits(BattleObserver& observer);
  // Clicks until the battle ends.
  Outcome Run();

  // The single rules, on the engine variables as they stand (the current
  // cell, the piece kind, the digit, the destination), for tests and tools.
  Progress DispatchCell(BattleObserver& observer);
  Progress TakeTurn(BattleObserver& observer);
  Progress ResolveStep(BattleObserver& observer);
  Progress FireShell(BattleObserver& observer);
  Progress SelfDestruct(BattleObserver& observer);

  bool over() const { return ending_.has_value() || stopped_; }
  bool stopped() const { return stopped_; }
  const std::optional<Ending>& ending() const { return ending_; }
  // The ending with the click counter and scores as they stood when it came.
  // Only for a battle that has ended.
  Outcome outcome() const;

  const BattleState& state() const { return state_; }
  // The state to change from outside (tests, tools, the battle program
  // clearing its field): the battle looks at its whole field again.
  BattleState& state() {
    masks_.Invalidate();
    return state_;
  }

 private:
  template <class Observer>
  friend class Engine;

  // The clock's draws as the last click left them, unless the state was set
  // since: finding the distance to the zero draw anew costs a few hundred steps.
  CellDraws DrawsFrom(uint32_t state) const { return draws_.state() == state ? draws_ : CellDraws(state); }
  void KeepDraws(const CellDraws& draws) { draws_ = draws; }

  BattleState state_;
  std::optional<Ending> ending_;
  bool stopped_ = false;
  CellDraws draws_;
  FieldMasks masks_;
};

// A headless battle from start state `start_state` (the 24-bit generator
// state as it stands when the first click begins; a fresh program gives
// k x 256 after seeding), with nothing observing it.
Outcome PlayBattle(const ArmyFile& south, const ArmyFile& north, uint32_t start_state);

}  // namespace talvanor
