// The battle clock: one click scans every cell, forwards and backwards on
// alternate clicks so that neither army always moves first. One of the
// Engine's rule files: it stands alone, and engine.h includes it for every
// user.
#pragma once

#include <bit>
#include <cstdint>

#include "battle/rules/engine.h"

namespace talvanor {

template <class Observer>
Progress Engine<Observer>::RunClick() {
  if (battle_.stopped_) return Progress::kStopped;
  if (battle_.ending_) return Progress::kEnded;
  if (!battle_.masks_.valid()) battle_.masks_.Rebuild(b_);
  const bool forward = b_.scan_toggle == 1;
  const Progress scan = forward ? Scan<true>() : Scan<false>();
  if (scan != Progress::kGoesOn) return scan;
  b_.scan_toggle = forward ? 2 : 1;
  b_.click_counter += 1;
  if (b_.click_counter != kClickLimit) return Progress::kGoesOn;
  return End(TimeLimitEnding(b_.north_score, b_.south_score));
}

// Every visited cell costs its two random draws, but only an occupied one
// needs its digit and goes to dispatch: the draws of the empty cells before
// it are taken as one run, and the masks kept by the rules tell where the
// next occupied cell is. Headless, the mines and barriers are passed over
// too: their dispatch would do nothing, and their digit is never read (but
// the last cell's, which is drawn at the end whatever the cell holds).
//
// The scan's own row and column are kept here; nothing a turn does moves
// them, and the generator is used by nothing else, so its state stays local
// between dispatches. The row's mask is read afresh after every turn, which
// may have filled or emptied a cell still to come: a piece that steps ahead
// of the scan acts again in the same click (NOT-BUGS.md).
template <class Observer>
template <bool kForward>
Progress Engine<Observer>::Scan() {
  CellDraws draws = battle_.DrawsFrom(b_.random_state);
  const FieldMasks& masks = battle_.masks_;
  bool last_cell_dispatched = false;
  for (int r = 0; r < kFieldSize; ++r) {
    const int y = kForward ? r + 1 : kFieldSize - r;
    o_.RowBegins(y);
    int drawn = 0;  // cells of the row drawn so far
    for (;;) {
      // The columns still to come: from `drawn` on (forward), or up to
      // kFieldSize - 1 - drawn (backward), as bits x - 1.
      const uint64_t row = masks.Row<kVisitsSeen>(y);
      const uint64_t ahead = kForward ? row >> drawn << drawn : row & ((uint64_t{1} << (kFieldSize - drawn)) - 1);
      if (ahead == 0) {
        draws.Skip(kFieldSize - drawn);
        last_cell_dispatched = drawn == kFieldSize;
        break;
      }
      const int column = kForward ? std::countr_zero(ahead) : 63 - std::countl_zero(ahead);
      const int cells = kForward ? column + 1 : kFieldSize - column;  // drawn once this one is
      draws.Skip(cells - drawn);
      drawn = cells;
      const int x = column + 1;
      const Progress turn = Dispatch(x, y, RandomDigit(draws.state()));
      if (turn != Progress::kGoesOn) {
        battle_.KeepDraws(draws);
        b_.random_state = draws.state();
        b_.current = {static_cast<float>(x), static_cast<float>(y)};
        return turn;
      }
    }
    o_.RowEnds(y);
  }
  battle_.KeepDraws(draws);
  b_.random_state = draws.state();
  // The digit stays for the battle program's tone, also when the last cell was empty.
  if (!last_cell_dispatched) b_.random_digit = static_cast<float>(RandomDigit(draws.state()));
  b_.current = kForward ? FieldCell{kFieldSize, kFieldSize} : FieldCell{1, 1};
  return Progress::kGoesOn;
}

// The codes are tested one by one against the cell as it stands at each test;
// a turn leaves its start cell as it was or empty, so an unchanged cell matches
// no later code and the first match is the only turn: one test does the same.
// The digit is left in the random digit variable, by the turn as it changes
// it. (Inside a click the current cell is written only where the click ends.)
template <class Observer>
inline Progress Engine<Observer>::Dispatch(int x, int y, int digit) {
  const float value = b_.cell(x, y);
  o_.CellVisited(x, y);
  const int code = PieceCode(value);
  if (code == 0 || !TakesTurns(KindNumber(code))) {
    b_.random_digit = static_cast<float>(digit);
    return Progress::kGoesOn;
  }
  b_.piece_kind = value;
  return Turn(Actor::At(x, y, code), digit);
}

}  // namespace talvanor
