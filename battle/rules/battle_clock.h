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

// Every visited cell costs its two random draws, but only an occupied one
// needs its digit and goes to dispatch: the draws of the empty cells before
// it are taken as one run. The scan's own row and column are kept here;
// nothing a turn does moves them, and the generator is used by nothing else,
// so its state stays local between dispatches. A turn may fill or empty a
// cell the scan has still to visit, so the search for the next occupied cell
// reads the field afresh after every dispatch.
template <class Observer>
template <bool kForward>
Progress Engine<Observer>::Scan() {
  CellDraws draws = battle_.DrawsFrom(b_.random_state);
  bool last_cell_dispatched = false;
  for (int r = 0; r < kFieldSize; ++r) {
    const int y = kForward ? r + 1 : kFieldSize - r;
    o_.RowBegins(y);
    const float* row = &b_.cells[static_cast<size_t>((y - 1) * kFieldSize)];
    // k counts the cells of the row drawn so far, in the order of the scan.
    auto cell_at = [row](int k) { return row[kForward ? k : kFieldSize - 1 - k]; };
    int k = 0;
    for (;;) {
      int next = k;
      while (next < kFieldSize && cell_at(next) == 0) ++next;
      if (next == kFieldSize) {
        draws.Skip(kFieldSize - k);
        last_cell_dispatched = k == kFieldSize;
        break;
      }
      draws.Skip(next - k + 1);
      k = next + 1;
      const int x = kForward ? next + 1 : kFieldSize - next;
      const int digit = RandomDigit(draws.state());
      b_.random_digit = static_cast<float>(digit);
      b_.current = {static_cast<float>(x), static_cast<float>(y)};
      const Progress turn = Dispatch(x, y, digit);
      if (turn != Progress::kGoesOn) {
        battle_.KeepDraws(draws);
        b_.random_state = draws.state();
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
template <class Observer>
Progress Engine<Observer>::Dispatch(int x, int y, int digit) {
  const float value = b_.cell(x, y);
  o_.CellVisited(x, y);
  const int code = PieceCode(value);
  if (code == 0) return Progress::kGoesOn;
  const Actor a = Actor::At(x, y, code);
  if (!TakesTurns(a.kind->code)) return Progress::kGoesOn;
  b_.piece_kind = value;
  return Turn(a, digit);
}

}  // namespace talvanor
