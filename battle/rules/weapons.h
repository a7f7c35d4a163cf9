// Shots and self-destruction: the only ways to destroy a piece at a distance.
// Part of engine.h.
#pragma once

namespace talvanor {

// A shell straight forward along the shooter's column, over empty cells, its
// own army and enemy mines, onto the first other enemy piece in range.
template <class Observer>
Progress Engine<Observer>::FireShell() {
  const int x = CurrentX();
  const int y = CurrentY();
  const bool north = IsNorth(b_.piece_kind);
  const PieceKind* kind = KindEntry(b_.piece_kind);
  const int range = kind != nullptr ? kind->range : 0;
  for (int i = 1; i <= range; ++i) {
    const int ty = north ? y + i : y - i;
    if (ty < 1 || ty > kFieldSize) continue;
    float& target = b_.cell(x, ty);
    if (target == 0) {
      o_.ShellFlies(x, ty, north);
      continue;
    }
    const bool hit = north ? (target > 50 && target != kSouthMine) : (target < 50 && target != kNorthMine);
    if (!hit) continue;
    o_.ShellHits(x, y, x, ty);
    if (north && target == kSouthKey) return End(Ending::kNorth);
    if (!north && target == kNorthKey) return End(Ending::kSouth);
    target = 0;
    OwnScore() += 50;
    o_.TargetDestroyed(x, ty);
    return Progress::kGoesOn;
  }
  return Progress::kGoesOn;
}

// The piece in the current cell blows itself up with its two row neighbours,
// whichever army they belong to; a key piece beside it decides the battle.
// The turn calls it only for columns 2-39.
template <class Observer>
Progress Engine<Observer>::SelfDestruct() {
  const int x = CurrentX();
  const int y = CurrentY();
  o_.SelfDestructs(x, y);
  OwnScore() += 20;
  b_.cell(x, y) = 0;
  for (const int nx : {x - 1, x + 1}) {
    const float beside = b_.cell(nx, y);
    if (beside == kNorthKey) return End(Ending::kSouth);
    if (beside == kSouthKey) return End(Ending::kNorth);
  }
  for (const int nx : {x - 1, x + 1}) {
    float& neighbour = b_.cell(nx, y);
    if (neighbour == 0) continue;
    neighbour = 0;
    o_.NeighbourDestroyed(nx, y);
    OwnScore() += 20;
  }
  return Progress::kGoesOn;
}

}  // namespace talvanor
