// Random changes to an army that keep it an army the designer can make: every
// cell empty or one of the 18 kinds, and exactly one key piece.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/rules/army_file.h"
#include "battle/rules/piece_kinds.h"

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

// The piece kinds a change may place, bit k for kind k: a player who wants
// the army to stay a gun line or a mine field leaves the others out. Pieces
// already in the army stay whatever their kind; the key piece is never placed.
using PlaceableKinds = std::bitset<kPieceKinds + 1>;
PlaceableKinds AllKinds();
// The kinds in a layout's letters ("125acg": 1-9 and a-i for kinds 10-18;
// blanks and commas between them are allowed); nullopt for any other letter,
// the key piece's 9, or none at all.
std::optional<PlaceableKinds> KindsFromLetters(std::string_view letters);
// Whether every piece of `army` but its key piece is of one of `kinds`.
bool OnlyOfKinds(const ArmyFile& army, const PlaceableKinds& kinds);

// Changes `army` by one random mutation of a random kind (one that can apply
// to this army and changes it) and names it, e.g. "moved TITAN (17) from row 3
// column 5 to row 4 column 7". A piece it places is of one of `kinds`. The
// army must be evolvable; it stays so.
std::string Mutate(ArmyFile& army, SearchRandom& random, const PlaceableKinds& kinds = AllKinds());

// The same with the kind of mutation given; empty (army unchanged) when that
// kind cannot change this army.
std::string MutateBy(MutationKind kind, ArmyFile& army, SearchRandom& random,
                     const PlaceableKinds& kinds = AllKinds());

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
