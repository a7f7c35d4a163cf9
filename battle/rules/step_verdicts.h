// What a step and a shell come to, for every mover and every cell content,
// worked out once by the plain rules themselves (ResolveStep and FireShell
// on a field of two cells), so that the compact battle looks them up instead
// of deciding close combat branch by branch.
#pragma once

#include <array>
#include <cstdint>

#include "battle/rules/compact_field.h"

namespace talvanor {

struct StepVerdict {
  enum Flag : uint8_t {
    kMoves = 1,       // the mover stands on the destination
    kDies = 2,        // the mover is destroyed, its start cell empty
    kGoesOn = 4,      // the goal-row and self-destruction tests follow
    kNorthWins = 8,   // the battle ends
    kSouthWins = 16,
  };
  uint8_t flags = 0;
  uint8_t north_points = 0;  // added to the scores
  uint8_t south_points = 0;
};

class StepVerdicts {
 public:
  // The table, built on first use and never changed.
  static const StepVerdicts& Get();

  // A step of the mover `mover_id` onto a cell holding `content_id`; onto
  // kOffFieldId it is a turn without a step.
  const StepVerdict& Step(int mover_id, int content_id) const {
    return steps_[static_cast<size_t>(mover_id)][static_cast<size_t>(content_id)];
  }
  // Whether a shell of the north (or south) army stops at, and destroys,
  // a piece with this id; it flies on over every other cell.
  bool ShellHits(bool north, int content_id) const { return hits_[north][static_cast<size_t>(content_id)]; }

 private:
  StepVerdicts();

  std::array<std::array<StepVerdict, kCellIds>, kCellIds> steps_{};
  std::array<std::array<bool, kCellIds>, 2> hits_{};
};

}  // namespace talvanor
