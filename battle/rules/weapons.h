// Shots and self-destruction: the only ways to destroy a piece at a distance.
// One of the Engine's rule files: it stands alone, and engine.h includes it
// for every user.
#pragma once

#include "battle/rules/engine.h"

namespace talvanor {

// What the own army scores for a piece its shell destroys, and for each
// piece a blast destroys, the bomber itself included.
inline constexpr int kShellPoints = 50;
inline constexpr int kBlastPoints = 20;

template <class Observer>
Progress Engine<Observer>::FireShell() {
  Actor a{};
  if (!ActorFromVariables(a)) return Progress::kGoesOn;
  return Fire(a);
}

// A shell straight forward along the shooter's column, over empty cells, its
// own army and enemy mines, onto the first other enemy piece in range.
template <class Observer>
Progress Engine<Observer>::Fire(const Actor& a) {
  const int range = a.kind->range;
  const int forward = a.north ? 1 : -1;
  for (int i = 1; i <= range; ++i) {
    const int ty = a.y + forward * i;
    if (ty < 1 || ty > kFieldSize) continue;
    const float target = b_.cell(a.x, ty);
    if (target == 0) {
      o_.ShellFlies(a.x, ty, a.north);
      continue;
    }
    const bool hit = a.north ? (IsSouth(target) && target != kSouthMine) : (IsNorth(target) && target != kNorthMine);
    if (!hit) continue;
    o_.ShellHits(a.x, a.y, a.x, ty);
    if (target == (a.north ? kSouthKey : kNorthKey)) return End(a.north ? Ending::kNorth : Ending::kSouth);
    Empty(a.x, ty);
    OwnScore(a) += kShellPoints;
    o_.TargetDestroyed(a.x, ty);
    return Progress::kGoesOn;
  }
  return Progress::kGoesOn;
}

template <class Observer>
Progress Engine<Observer>::SelfDestruct() {
  Actor a{};
  if (!ActorFromVariables(a)) return Progress::kGoesOn;
  return Blast(a);
}

// The piece in its start cell blows itself up with its two row neighbours,
// whichever army they belong to; a key piece beside it decides the battle.
// After a sideways step the piece itself stands beside the cell it blows up
// from, so it is counted twice (NOT-BUGS.md).
// The turn calls it only for columns 2-39.
template <class Observer>
Progress Engine<Observer>::Blast(const Actor& a) {
  o_.SelfDestructs(a.x, a.y);
  OwnScore(a) += kBlastPoints;
  Empty(a.x, a.y);
  for (const int nx : {a.x - 1, a.x + 1}) {
    const float beside = b_.cell(nx, a.y);
    if (beside == kNorthKey) return End(Ending::kSouth);
    if (beside == kSouthKey) return End(Ending::kNorth);
  }
  for (const int nx : {a.x - 1, a.x + 1}) {
    if (b_.cell(nx, a.y) == 0) continue;
    Empty(nx, a.y);
    o_.NeighbourDestroyed(nx, a.y);
    OwnScore(a) += kBlastPoints;
  }
  return Progress::kGoesOn;
}

}  // namespace talvanor
