// A headless battle on the compact field, for the many battles of odds and
// rankings: the same battle Battle plays, click for click (the tests play
// both), on one byte a cell. Close combat and shells are looked up in the
// verdicts the plain rules worked out, and the turn's choices that the
// random digit decides are made without jumps the processor would have to
// guess. It keeps only what a later turn reads; the variables a turn leaves
// for the screen (the digit, the acting piece, the destination) are not kept.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "battle/rules/battle.h"
#include "battle/rules/cell_draws.h"
#include "battle/rules/compact_field.h"
#include "battle/rules/step_verdicts.h"

namespace talvanor {

class CompactBattle {
 public:
  // The placed field, not yet begun, with the generator at `start_state`.
  CompactBattle(const CompactField& placed, uint32_t start_state);

  // One click; once the battle has ended a click does nothing.
  Progress RunClick();
  // Clicks until the battle ends.
  Outcome Run();

  const std::optional<Ending>& ending() const { return ending_; }
  // The ending with the click counter and scores as they stood when it came.
  Outcome outcome() const;

  // The battle as a BattleState: the field, the clock, the scores, the turn
  // counter, the axis toggle, the key pieces' cells and the generator; the
  // variables of a turn in progress stand at their defaults.
  BattleState State() const;

 private:
  // A turn's word to the scan.
  enum class Turned { kRowSame, kRowChanged, kEnded };

  // kClear: the click's draws meet no first draw of 0 (CellDraws::ClearFor).
  template <bool kForward, bool kClear>
  Progress Scan();
  template <bool kClear>
  void Draw(int cells);
  template <bool kForward>
  Turned Turn(int x, int y, int digit);
  bool Fire(int index, bool north, int range);
  bool Blast(int index, bool north);
  void Empty(int index);
  bool End(Ending ending) {
    ending_ = ending;
    return true;
  }

  const StepVerdicts& verdicts_;
  CompactField field_;
  CellDraws draws_;
  int clicks_ = 0;
  int north_score_ = 0;
  int south_score_ = 0;
  int turn_counter_ = 0;
  int axis_toggle_ = 1;
  // The key pieces' last start cells as the other army homes on them:
  // enemy_key_[north][0] is the row and [1] the column of the key piece a
  // north (1) or south (0) mover heads for.
  std::array<std::array<int, 2>, 2> enemy_key_{};
  std::optional<Ending> ending_;
};

// A pairing's battle from `start_state` on the compact field when it has one,
// otherwise by Battle: the outcome of PlayBattle.
Outcome PlayPlacedBattle(const Battle& placed, const std::optional<CompactField>& compact, uint32_t start_state);

}  // namespace talvanor
