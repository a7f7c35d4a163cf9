// Random changes to an army that keep it an army the designer can make: every
// cell empty or one of the 18 kinds, and exactly one key piece.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/rules/army_file.h"

namespace talvanor::wartool {

// A small generator of our own, so that a seed gives the same numbers with
// every compiler and standard library (SplitMix64).
class SearchRandom {
 public:
  explicit SearchRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  // A whole number 0 .. n - 1; n > 0.
  int Below(int n);
  // True with probability `numerator` / `denominator`.
  bool Chance(int numerator, int denominator) { return Below(denominator) < numerator; }

 private:
  uint64_t state_;
};

// Why an army cannot be evolved, as a message for the player; empty when it can.
std::string EvolvableProblem(const ArmyFile& army);

enum class MutationKind { kMove, kSwap, kChangeKind, kAdd, kRemove, kMirrorBlock };

// Changes `army` by one random mutation of a random kind (one that can apply
// to this army and changes it) and names it, e.g. "moved TITAN (17) from row 3
// column 5 to row 4 column 7". The army must be evolvable; it stays so.
std::string Mutate(ArmyFile& army, SearchRandom& random);

// The same with the kind of mutation given; empty (army unchanged) when that
// kind cannot change this army.
std::string MutateBy(MutationKind kind, ArmyFile& army, SearchRandom& random);

// Copies a block of the half-field (a band of whole rows half the time, else
// a rectangle) from `other` into `army` and names it, e.g. "rows 4-9,
// columns 1-40 from the other army". The army keeps its own key piece where
// it stands: the other's key piece is not copied. Empty (army unchanged)
// when the block changed nothing. Both armies must be evolvable.
std::string CrossBlock(ArmyFile& army, const ArmyFile& other, SearchRandom& random);

// The differences between two armies' cells as short lines for the player:
// the key piece's move, the pieces added and removed per kind, and the cells
// that changed.
std::vector<std::string> DescribeChanges(const ArmyFile& from, const ArmyFile& to);

}  // namespace talvanor::wartool
