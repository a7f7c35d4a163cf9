// The battle clock: one click scans every cell, forwards and backwards on
// alternate clicks so that neither army always moves first. Part of
// engine.h.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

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

// Half the rows of a battle are empty: they are told apart at a glance.
inline bool RowIsEmpty(const float* row) {
  uint32_t any = 0;
  for (int column = 0; column < kFieldSize; ++column) {
    uint32_t bits;
    std::memcpy(&bits, row + column, sizeof bits);
    any |= bits << 1;  // -0 is empty too
  }
  return any == 0;
}

// Whether the scan hands a cell with these bits to dispatch: every cell but
// an empty one (0 or -0), and, when nobody watches the visits, none of the
// mines and barriers either, which take no turn.
template <bool kVisitAll>
constexpr bool Dispatched(uint32_t bits) {
  const bool occupied = (bits << 1) != 0;
  if constexpr (kVisitAll) return occupied;
  constexpr uint32_t kStill[] = {std::bit_cast<uint32_t>(kNorthMine), std::bit_cast<uint32_t>(kNorthBarrier),
                                 std::bit_cast<uint32_t>(kSouthMine), std::bit_cast<uint32_t>(kSouthBarrier)};
  return occupied & (bits != kStill[0]) & (bits != kStill[1]) & (bits != kStill[2]) & (bits != kStill[3]);
}

// The cells of a row the scan dispatches, bit k for the k-th cell in the
// order of the scan. Written so that the compiler tests the cells side by
// side: a byte per cell in column order, then eight bytes at a time packed
// into bits by one multiplication. For bytes b_i of 0 or 1, the top byte of
// b x 0x0102040810204080 holds b_i as bit i, and of b x 0x8040201008040201
// as bit 7 - i (the backward scan's order).
template <bool kForward, bool kVisitAll>
uint64_t DispatchMask(const float* row) {
  std::array<uint8_t, kFieldSize> dispatched;
  for (int column = 0; column < kFieldSize; ++column) {
    uint32_t bits;
    std::memcpy(&bits, row + column, sizeof bits);
    dispatched[column] = Dispatched<kVisitAll>(bits);
  }
  constexpr int kGroups = kFieldSize / 8;
  uint64_t mask = 0;
  for (int group = 0; group < kGroups; ++group) {
    uint64_t bytes;
    std::memcpy(&bytes, dispatched.data() + 8 * group, 8);
    if constexpr (kForward) {
      mask |= (bytes * 0x0102040810204080ull) >> 56 << (8 * group);
    } else {
      mask |= (bytes * 0x8040201008040201ull) >> 56 << (8 * (kGroups - 1 - group));
    }
  }
  return mask;
}

// Every visited cell costs its two random draws, but only an occupied one
// needs its digit and goes to dispatch: the draws of the empty cells before
// it are taken as one run. Headless, the mines and barriers are passed over
// too: their dispatch would do nothing, and their digit is never read (but
// the last cell's, which is drawn at the end whatever the cell holds). The scan's own row and column are kept here;
// nothing a turn does moves them, and the generator is used by nothing else,
// so its state stays local between dispatches.
//
// Within the row being scanned, a turn can change only the acting piece's
// own cell and its two row neighbours (a step sideways, a self-destruction);
// steps forward and back and shells reach other rows. So after a dispatch
// only the next cell of the row is looked at again.
template <class Observer>
template <bool kForward>
Progress Engine<Observer>::Scan() {
  CellDraws draws = battle_.DrawsFrom(b_.random_state);
  bool last_cell_dispatched = false;
  for (int r = 0; r < kFieldSize; ++r) {
    const int y = kForward ? r + 1 : kFieldSize - r;
    o_.RowBegins(y);
    const float* row = &b_.cells[static_cast<size_t>((y - 1) * kFieldSize)];
    // Bit k: the k-th cell of the row in the order of the scan is occupied.
    uint64_t ahead = RowIsEmpty(row) ? 0 : DispatchMask<kForward, kVisitsSeen>(row);
    int k = 0;  // cells of the row drawn so far
    for (;;) {
      if (ahead == 0) {
        draws.Skip(kFieldSize - k);
        last_cell_dispatched = k == kFieldSize;
        break;
      }
      const int next = std::countr_zero(ahead);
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
      // Drop the cells drawn, and look again at the next one (without a
      // branch: whether it is occupied is anyone's guess).
      const int next_index = std::min(k, kFieldSize - 1);
      const float next_cell = row[kForward ? next_index : kFieldSize - 1 - next_index];
      const bool next_dispatched = k < kFieldSize && Dispatched<kVisitsSeen>(std::bit_cast<uint32_t>(next_cell));
      ahead = (ahead >> (k + 1) << (k + 1)) | (uint64_t{next_dispatched} << k);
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
inline Progress Engine<Observer>::Dispatch(int x, int y, int digit) {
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
