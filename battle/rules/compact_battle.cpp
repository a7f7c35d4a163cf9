#include "battle/rules/compact_battle.h"

#include <bit>

#include "battle/rules/cell_draws.h"
#include "battle/rules/engine.h"
#include "battle/rules/random_digit.h"

namespace talvanor {
namespace {

// Bit `id` set for the ids of both armies' pieces of the kinds that have it.
constexpr uint64_t IdsWith(bool (*has)(const PieceKind&)) {
  uint64_t ids = 0;
  for (const PieceKind& kind : kPieceKindTable) {
    if (has(kind)) ids |= (uint64_t{1} << IdOf(kind.code, true)) | (uint64_t{1} << IdOf(kind.code, false));
  }
  return ids;
}
constexpr uint64_t kHomingIds = IdsWith([](const PieceKind& kind) { return kind.homing; });
constexpr uint64_t kArmedIds = IdsWith([](const PieceKind& kind) { return kind.range > 0; });
constexpr uint64_t kBomberIds = IdsWith([](const PieceKind& kind) { return kind.self_destroying; });
constexpr bool Has(uint64_t ids, int id) { return (ids >> id) & 1; }

constexpr int kClicks = static_cast<int>(kClickLimit);

}  // namespace

CompactBattle::CompactBattle(const CompactField& placed, uint32_t start_state)
    : verdicts_(StepVerdicts::Get()),
      field_(placed),
      draws_(start_state) {}

Outcome CompactBattle::outcome() const {
  return {ending_.value_or(Ending::kDraw), static_cast<float>(clicks_), static_cast<float>(north_score_),
          static_cast<float>(south_score_)};
}

BattleState CompactBattle::State() const {
  BattleState b;
  for (int y = 1; y <= kFieldSize; ++y) {
    for (int x = 1; x <= kFieldSize; ++x) b.cell(x, y) = CodeOfId(static_cast<int>(field_.at(CompactIndex(x, y))));
  }
  b.scan_toggle = clicks_ % 2 == 0 ? 1.0f : 2.0f;
  b.click_counter = static_cast<float>(clicks_);
  b.north_score = static_cast<float>(north_score_);
  b.south_score = static_cast<float>(south_score_);
  b.axis_toggle = static_cast<float>(axis_toggle_);
  b.turn_counter = static_cast<float>(turn_counter_);
  b.north_key = {static_cast<float>(enemy_key_[0][1]), static_cast<float>(enemy_key_[0][0])};
  b.south_key = {static_cast<float>(enemy_key_[1][1]), static_cast<float>(enemy_key_[1][0])};
  b.random_state = draws_.state();
  return b;
}

Outcome CompactBattle::Run() {
  while (RunClick() == Progress::kGoesOn) {
  }
  return outcome();
}

Progress CompactBattle::RunClick() {
  if (ending_) return Progress::kEnded;
  const bool forward = clicks_ % 2 == 0;
  // A click whose draws cannot meet a first draw of 0 takes every run of
  // them without asking again.
  const bool clear = draws_.ClearFor(kFieldCells);
  const Progress scan = forward ? (clear ? Scan<true, true>() : Scan<true, false>())
                                : (clear ? Scan<false, true>() : Scan<false, false>());
  if (scan != Progress::kGoesOn) return scan;
  if (++clicks_ != kClicks) return Progress::kGoesOn;
  End(TimeLimitEnding(static_cast<float>(north_score_), static_cast<float>(south_score_)));
  return Progress::kEnded;
}

template <bool kClear>
inline void CompactBattle::Draw(int cells) {
  if constexpr (kClear) {
    draws_.SkipClear(cells);
  } else {
    draws_.Skip(cells);
  }
}

// The row's cells that take turns, in scan order; the row's mask is read
// again only after a turn that filled or emptied a cell still to come (a
// sideways step ahead, whose piece acts again in the same click, NOT-BUGS.md;
// a blast).
template <bool kForward, bool kClear>
Progress CompactBattle::Scan() {
  for (int r = 0; r < kFieldSize; ++r) {
    const int y = kForward ? r + 1 : kFieldSize - r;
    int drawn = 0;  // cells of the row drawn so far
    uint64_t ahead = field_.movers(y);
    while (ahead != 0) {
      const int x = kForward ? std::countr_zero(ahead) : 63 - std::countl_zero(ahead);
      const int cells = kForward ? x : kFieldSize + 1 - x;
      Draw<kClear>(cells - drawn);
      drawn = cells;
      const uint64_t bit = uint64_t{1} << x;
      ahead &= ~bit;
      const Turned turned = Turn<kForward>(x, y, RandomDigit(draws_.state()));
      if (turned != Turned::kRowSame) [[unlikely]] {
        if (turned == Turned::kEnded) return Progress::kEnded;
        ahead = field_.movers(y) & (kForward ? ~((bit << 1) - 1) : bit - 1);
      }
    }
    Draw<kClear>(kFieldSize - drawn);
  }
  return Progress::kGoesOn;
}

// The turn of Engine::Turn, worked out as values rather than jumps wherever
// the digit decides: the digit's overrides, homing, the step and its
// verdict, the cells and masks written whether or not anything moved.
template <bool kForward>
inline CompactBattle::Turned CompactBattle::Turn(int x, int y, int digit) {
  const int index = CompactIndex(x, y);
  const int id = static_cast<int>(field_.at(index));
  const bool north = IsNorthId(id);
  const bool key = KindOfId(id) == kKeyPieceKind;

  // The shared turn counter: a key piece fires three turns in five, every
  // piece homes on the second (NOT-BUGS.md).
  const int turn = turn_counter_ + 1;
  turn_counter_ = turn == 5 ? 0 : turn;
  digit = (turn != 5) & key ? kFireDigit : digit;
  digit = turn == 2 ? kHomingDigit : digit;
  const bool homes = ((digit == kHomingDigit) | Has(kHomingIds, id)) & (digit < 5);
  const bool across = axis_toggle_ != kAcross;
  const int here = across ? x : y;
  const int there = enemy_key_[north][across];
  // East or west across; along the columns, forward (5) when the key lies on
  // the mover's forward side, else back (3).
  const int towards = across ? (there > here ? 2 : 1) : ((there > here) == north ? 5 : 3);
  axis_toggle_ = homes ? (across ? 1 : 2) : axis_toggle_;
  digit = homes & (there != here) ? towards : digit;

  if ((digit == kFireDigit) & Has(kArmedIds, id)) [[unlikely]] {
    if (Fire(index, north, PieceKindOf(KindOfId(id)).range)) return Turned::kEnded;
  }
  const StepOffset step = kDigitSteps[north][digit];
  const int offset = step.dy * kCompactStride + step.dx;
  const int destination = index + offset;
  const int content = static_cast<int>(field_.at(destination));
  const StepVerdict verdict = verdicts_.Step(id, offset != 0 ? content : kOffFieldId);
  north_score_ += verdict.north_points;
  south_score_ += verdict.south_points;
  if (verdict.flags & (StepVerdict::kNorthWins | StepVerdict::kSouthWins)) [[unlikely]] {
    // The mover has left its cell for the enemy key piece's, which is not
    // written once the battle is over.
    Empty(index);
    End(verdict.flags & StepVerdict::kNorthWins ? Ending::kNorth : Ending::kSouth);
    return Turned::kEnded;
  }
  const bool moves = verdict.flags & StepVerdict::kMoves;
  const bool leaves = verdict.flags & (StepVerdict::kMoves | StepVerdict::kDies);
  field_.at(index) = CellId(leaves ? kEmptyId : id);
  field_.at(destination) = CellId(moves ? id : content);
  field_.movers(y) &= ~(uint64_t{leaves} << x);
  field_.movers(y + step.dy) |= uint64_t{moves} << (x + step.dx);
  Turned turned = moves & (offset == (kForward ? 1 : -1)) ? Turned::kRowChanged : Turned::kRowSame;

  // Only a key piece or a bomber does anything on its goal row, tested on
  // the row the turn began on (NOT-BUGS.md); the row and kind are tested
  // first, since whether the turn goes on is as random as the digit.
  const int goal_row = north ? kFieldSize : 1;
  if ((y == goal_row) & (key | Has(kBomberIds, id))) [[unlikely]] {
    if (verdict.flags & StepVerdict::kGoesOn) {
      if (key) {
        End(north ? Ending::kNorth : Ending::kSouth);
        return Turned::kEnded;
      }
      if (Has(kBomberIds, id) && axis_toggle_ == kAlongColumns && x >= 2 && x <= kFieldSize - 1) {
        if (Blast(index, north)) return Turned::kEnded;
        turned = Turned::kRowChanged;
      }
    }
  }
  // Homing heads for the cell the key piece's last turn began on.
  if (key) [[unlikely]] enemy_key_[!north] = {y, x};
  return turned;
}

bool CompactBattle::Fire(int index, bool north, int range) {
  const int forward = north ? kCompactStride : -kCompactStride;
  for (int i = 1; i <= range; ++i) {
    const int target = index + i * forward;
    const int id = static_cast<int>(field_.at(target));
    if (!verdicts_.ShellHits(north, id)) continue;
    if (KindOfId(id) == kKeyPieceKind) return End(north ? Ending::kNorth : Ending::kSouth);
    Empty(target);
    (north ? north_score_ : south_score_) += kShellPoints;
    return false;
  }
  return false;
}

// From the start cell: after a sideways step the bomber is its own neighbour
// and counts twice (NOT-BUGS.md).
bool CompactBattle::Blast(int index, bool north) {
  int& own = north ? north_score_ : south_score_;
  own += kBlastPoints;
  Empty(index);
  for (const int beside : {index - 1, index + 1}) {
    const int id = static_cast<int>(field_.at(beside));
    if (id == IdOf(kKeyPieceKind, true)) return End(Ending::kSouth);
    if (id == IdOf(kKeyPieceKind, false)) return End(Ending::kNorth);
  }
  for (const int beside : {index - 1, index + 1}) {
    if (static_cast<int>(field_.at(beside)) == kEmptyId) continue;
    Empty(beside);
    own += kBlastPoints;
  }
  return false;
}

void CompactBattle::Empty(int index) {
  field_.at(index) = CellId{kEmptyId};
  field_.movers(RowOf(index)) &= ~(uint64_t{1} << ColumnOf(index));
}

Outcome PlayPlacedBattle(const Battle& placed, const std::optional<CompactField>& compact, uint32_t start_state) {
  if (compact) return CompactBattle(*compact, start_state).Run();
  return placed.WithStartState(start_state).Run();
}

}  // namespace talvanor
