// The battle clock: one click scans every cell, forwards and backwards on
// alternate clicks so that neither army always moves first. Part of
// engine.h.
#pragma once

namespace talvanor {

template <class Observer>
Progress Engine<Observer>::RunClick() {
  if (battle_.stopped_) return Progress::kStopped;
  if (battle_.ending_) return Progress::kEnded;
  const bool forward = b_.scan_toggle == 1;
  const Progress scan = forward ? Scan<true>() : Scan<false>();
  if (scan != Progress::kGoesOn) return scan;
  b_.scan_toggle = forward ? 2 : 1;
  b_.click_counter += 1;
  if (b_.click_counter != kClickLimit) return Progress::kGoesOn;
  if (b_.north_score > b_.south_score) return End(Ending::kTimeNorth);
  if (b_.north_score < b_.south_score) return End(Ending::kTimeSouth);
  return End(Ending::kDraw);
}

// Every visited cell costs its two random draws; only an occupied one needs
// its digit and goes to dispatch. The scan's own row and column are kept here:
// nothing a turn does moves them, and the generator is used by nothing else,
// so its state stays in a register between dispatches.
template <class Observer>
template <bool kForward>
Progress Engine<Observer>::Scan() {
  uint32_t s = b_.random_state;
  uint32_t at_last_dispatch = ~0u;  // no state of the 24-bit generator
  for (int r = 0; r < kFieldSize; ++r) {
    const int y = kForward ? r + 1 : kFieldSize - r;
    o_.RowBegins(y);
    const float* row = &b_.cells[static_cast<size_t>((y - 1) * kFieldSize)];
    for (int i = 0; i < kFieldSize; ++i) {
      const int x = kForward ? i + 1 : kFieldSize - i;
      s = CellRandomState(s);
      if (row[x - 1] == 0) continue;
      at_last_dispatch = s;
      b_.random_digit = static_cast<float>(RandomDigit(s));
      b_.current = {static_cast<float>(x), static_cast<float>(y)};
      const Progress turn = DispatchCell();
      if (turn != Progress::kGoesOn) {
        b_.random_state = s;
        return turn;
      }
    }
    o_.RowEnds(y);
  }
  b_.random_state = s;
  // The digit stays for the battle program's tone, also when the last cell was empty.
  if (at_last_dispatch != s) b_.random_digit = static_cast<float>(RandomDigit(s));
  b_.current = kForward ? FieldCell{kFieldSize, kFieldSize} : FieldCell{1, 1};
  return Progress::kGoesOn;
}

// The codes are tested one by one against the cell as it stands at each test;
// a turn leaves its start cell as it was or empty, so an unchanged cell matches
// no later code and the first match is the only turn: one test does the same.
template <class Observer>
Progress Engine<Observer>::DispatchCell() {
  const int x = CurrentX();
  const int y = CurrentY();
  const float code = b_.cell(x, y);
  o_.CellVisited(x, y);
  const PieceKind* kind = KindEntry(code);
  if (kind == nullptr || !TakesTurns(kind->code)) return Progress::kGoesOn;
  b_.piece_kind = code;
  return TakeTurn();
}

}  // namespace talvanor
