// The evolver's archive: a few good armies that differ from each other in
// their mix of pieces and in their shape, kept as blocks to cross into the
// army being improved.
#pragma once

#include <string>
#include <vector>

#include "battle/rules/army_file.h"

namespace talvanor::wartool {

struct ArchivedArmy {
  ArmyFile army;
  double score = 0;    // exact or estimated from paired battles
  double seconds = 0;  // when it was found
  std::string origin;  // how it was made
};

// How far apart two armies are, 0-2: the share of pieces that would change
// kind to turn one mix into the other, plus the same for the pieces' rows
// and columns (half each).
double ArmyDistance(const ArmyFile& a, const ArmyFile& b);

class ArmyArchive {
 public:
  // Armies nearer than `alike` count as the same kind of army.
  ArmyArchive(int capacity, double alike) : capacity_(capacity), alike_(alike) {}

  // Takes `entry` in when it is unlike every member, or better than the
  // member most like it (which it replaces); a full archive then lets its
  // weakest go. True when taken in.
  bool Offer(ArchivedArmy entry);
  const std::vector<ArchivedArmy>& members() const { return members_; }

 private:
  int capacity_;
  double alike_;
  std::vector<ArchivedArmy> members_;
};

}  // namespace talvanor::wartool
