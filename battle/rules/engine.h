// The rules of a battle, written once for any observer: Battle instantiates
// them for the program's observer and for NullObserver, with which the
// compiler sees through every call. A rule returns Progress::kGoesOn, or the
// ending or stop it met, which every caller passes straight up: a battle's
// end leaves the state exactly as it stood at that moment.
//
// Inside a click the rules pass the acting piece's cell, code and digit
// along as integers and write the engine variables as they go; the public
// single rules read them from the engine variables first.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "battle/rules/battle.h"
#include "battle/rules/cell_draws.h"
#include "battle/rules/piece_kinds.h"
#include "battle/rules/random_digit.h"

namespace talvanor {

// Whole piece codes 1-68 as singles all have their low 16 bits clear, so the
// high 16 bits pick a slot of this table: the code when it is one of the 36
// piece codes, 0 for every other value.
inline constexpr uint32_t kFirstCodeSlot = std::bit_cast<uint32_t>(1.0f) >> 16;
inline constexpr std::array<uint8_t, (std::bit_cast<uint32_t>(68.0f) >> 16) - kFirstCodeSlot + 1> kPieceCodeSlots = [] {
  std::array<uint8_t, (std::bit_cast<uint32_t>(68.0f) >> 16) - kFirstCodeSlot + 1> slots{};
  for (int kind = 1; kind <= kPieceKinds; ++kind) {
    for (const int code : {kind, kind + kSouthCodeOffset}) {
      slots[(std::bit_cast<uint32_t>(static_cast<float>(code)) >> 16) - kFirstCodeSlot] = static_cast<uint8_t>(code);
    }
  }
  return slots;
}();

// The piece code (1-18 or 51-68) a cell holds, or 0 for an empty cell and for
// any other value a damaged army file may hold (fractions, NaN, 19-50, ...).
inline int PieceCode(float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  const uint32_t slot = (bits >> 16) - kFirstCodeSlot;
  if ((bits & 0xFFFF) != 0 || slot >= kPieceCodeSlots.size()) return 0;
  return kPieceCodeSlots[slot];
}

// The kind number (1-18) of a piece code.
inline int KindNumber(int code) { return code > kSouthCodeOffset ? code - kSouthCodeOffset : code; }

// The acting piece of a turn.
struct Actor {
  int x;                  // the start cell
  int y;
  int code;               // 1-18 or 51-68
  bool north;
  const PieceKind* kind;

  static Actor At(int x, int y, int code) {
    const bool north = code < kSouthCodeOffset;
    return {x, y, code, north, &PieceKindOf(KindNumber(code))};
  }
};

template <class Observer>
class Engine {
 public:
  Engine(Battle& battle, Observer& observer) : battle_(battle), b_(battle.state_), o_(observer) {}

  Progress RunClick();
  // The single rules on the engine variables as they stand.
  Progress DispatchCell() { return Dispatch(CurrentX(), CurrentY(), DigitVariable()); }
  Progress TakeTurn();
  Progress ResolveStep();
  Progress FireShell();
  Progress SelfDestruct();

 private:
  template <bool kForward>
  Progress Scan();
  // The path of every turn is compiled into the scan's loop.
  [[gnu::always_inline]] Progress Dispatch(int x, int y, int digit);
  [[gnu::always_inline]] Progress Turn(const Actor& a, int digit);
  [[gnu::always_inline]] Progress Step(const Actor& a, int dx, int dy);
  bool StepIsStopped(const Actor& a);
  Progress Fire(const Actor& a);
  Progress Blast(const Actor& a);

  Progress End(Ending ending) {
    battle_.ending_ = ending;
    return Progress::kEnded;
  }
  Progress Stop() {
    battle_.stopped_ = true;
    return Progress::kStopped;
  }
  float& OwnScore(const Actor& a) { return a.north ? b_.north_score : b_.south_score; }
  // Every cell the rules write goes through these, which keep the masks.
  void Empty(int x, int y) {
    b_.cell(x, y) = 0;
    battle_.masks_.Emptied(x, y);
  }
  void Occupy(int x, int y, float code) {
    b_.cell(x, y) = code;
    battle_.masks_.Filled(x, y);
  }
  int CurrentX() const { return static_cast<int>(b_.current.x); }
  int CurrentY() const { return static_cast<int>(b_.current.y); }
  // The random digit variable as a digit 0-9.
  int DigitVariable() const {
    const float digit = b_.random_digit;
    return digit >= 9 ? 9 : digit >= 0 ? static_cast<int>(digit) : 0;
  }
  // The acting piece the engine variables name; false when the piece kind is
  // no piece code.
  bool ActorFromVariables(Actor& a) const {
    const int code = PieceCode(b_.piece_kind);
    if (code == 0) return false;
    a = Actor::At(CurrentX(), CurrentY(), code);
    return true;
  }

  // Whether anyone sees the scan's visits of the cells.
  static constexpr bool kVisitsSeen = Observer::kSeesVisits;

  Battle& battle_;
  BattleState& b_;
  Observer& o_;
};

}  // namespace talvanor

#include "battle/rules/battle_clock.h"
#include "battle/rules/piece_turn.h"
#include "battle/rules/step_resolution.h"
#include "battle/rules/weapons.h"
