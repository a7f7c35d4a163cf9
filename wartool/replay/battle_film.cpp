/*
 * Records a battle click by click as a film of field changes. RecordBattle keeps the starting
 * codes and looks, then after every click compares each cell's code by bits and its look against
 * the state before the click. It stores only the cells that differ, along with the scores, the
 * click counter, a field hash and both armies' counts. LookRecorder, an observer passed to each
 * click, keeps the looks up to date as pieces move, shells fly and pieces fall. FieldAfter replays
 * the changes of the first clicks onto the start to rebuild any frame.
 */
#include "wartool/replay/battle_film.h"

#include <bit>
#include <cmath>

#include "battle/rules/observer.h"
#include "platform/number_format.h"

namespace talvanor::wartool {
namespace {

// Coordinates start at 1: (1,1) is index 0, and each row holds kFieldSize cells.
int CellIndex(int x, int y) { return (y - 1) * kFieldSize + (x - 1); }

// The tile a piece code is drawn with; kBeneathTile when it has no sprite.
int PieceTile(float code) {
  // Only whole codes 1-18 and 51-68 have sprites. Fractional and out-of-range codes fall to
  // kBeneathTile, and so does NaN, which fails both comparisons.
  if (!(code >= 1 && code <= 68) || std::floor(code) != code || (code > 18 && code < 51)) return kBeneathTile;
  return static_cast<int>(code);
}

ArmyCounts CountArmy(const BattleState& battle, bool north) {
  ArmyCounts counts;
  for (float code : battle.cells) {
    // Empty cells and the other side's codes are skipped, and a key also counts as a piece.
    if (code == 0 || (north ? !IsNorth(code) : !IsSouth(code))) continue;
    ++counts.pieces;
    if (code == (north ? kNorthKey : kSouthKey)) ++counts.keys;
  }
  return counts;
}

// Keeps what the battle program's field shows, drawing as it draws: a put
// sprite or a filled box replaces the whole cell, frame included.
class LookRecorder final : public BattleObserver {
 public:
  explicit LookRecorder(std::array<CellLook, kFieldCells>& looks) : looks_(looks) {}

  void RowBegins(int) override {}
  void RowEnds(int) override {}
  void CellVisited(int, int) override {}
  bool StepBegins() override { return true; }
  void PieceMoved(int from_x, int from_y, int to_x, int to_y, float code) override {
    // The cell left behind is always drawn empty.
    Draw(from_x, from_y, kEmptyTile);
    // A code without a sprite draws nothing: the cell keeps its look.
    if (const int tile = PieceTile(code); tile != kBeneathTile) Draw(to_x, to_y, tile);
  }
  void MoverDestroyed(int x, int y) override { Draw(x, y, kEmptyTile); }
  void ShellFlies(int x, int y, bool) override { Draw(x, y, kEmptyTile); }
  void ShellHits(int shooter_x, int shooter_y, int x, int y) override {
    Draw(x, y, kHitFlashTile);
    // The shooter keeps its tile and only gains a frame, while the Draw on the hit cell clears any
    // frame it had.
    looks_[CellIndex(shooter_x, shooter_y)].framed = true;
  }
  void TargetDestroyed(int x, int y) override { Draw(x, y, kWreckTile); }
  void SelfDestructs(int x, int y) override { Draw(x, y, kWreckTile); }
  void NeighbourDestroyed(int x, int y) override { Draw(x, y, kWreckTile); }

 private:
  // Every draw replaces the whole look and resets framed to false.
  void Draw(int x, int y, int tile) { looks_[CellIndex(x, y)] = CellLook{tile, false}; }
  std::array<CellLook, kFieldCells>& looks_;
};

}  // namespace

std::array<CellLook, kFieldCells> StartLooks(const BattleState& placed) {
  std::array<CellLook, kFieldCells> looks{};
  for (int y = 1; y <= kFieldSize; ++y) {
    for (int x = 1; x <= kFieldSize; ++x) {
      const float code = placed.cell(x, y);
      // Each half draws only its own codes; any other code leaves the battle picture.
      const bool own = y <= kArmyRows ? IsNorth(code) : IsSouth(code);
      // Empty cells draw the empty tile, and an own code draws its sprite, or kBeneathTile when it
      // has none.
      looks[CellIndex(x, y)].tile = code == 0 ? kEmptyTile : own ? PieceTile(code) : kBeneathTile;
    }
  }
  return looks;
}

BattleFilm RecordBattle(const ArmyFile& south, const ArmyFile& north, uint32_t start_state) {
  Battle battle(south, north, start_state);
  BattleFilm film;
  film.start_codes = battle.state().cells;
  film.start_looks = StartLooks(battle.state());
  film.start_hash = FieldHash(battle.state());
  film.north = CountArmy(battle.state(), true);
  film.south = CountArmy(battle.state(), false);
  // The working looks start as the start looks, and the recorder changes them in place during each
  // click.
  std::array<CellLook, kFieldCells> looks = film.start_looks;
  LookRecorder recorder(looks);
  while (!battle.over()) {
    // These copies from before the click are what each cell is compared against afterwards.
    const std::array<float, kFieldCells> codes_before = battle.state().cells;
    const std::array<CellLook, kFieldCells> looks_before = looks;
    battle.RunClick(recorder);
    const BattleState& state = battle.state();
    ClickFrame frame;
    for (int i = 0; i < kFieldCells; ++i) {
      // Compared by bits: a NaN code is unchanged when it stays put.
      const bool same_code = std::bit_cast<uint32_t>(state.cells[i]) == std::bit_cast<uint32_t>(codes_before[i]);
      // A cell is recorded when either its code or its look changed, so a change in only one of
      // them still gets an entry.
      if (!same_code || looks[i] != looks_before[i]) frame.changes.push_back({i, state.cells[i], looks[i]});
    }
    // As the status line shows it: a victory inside a click leaves the click uncounted.
    frame.click_counter = state.click_counter;
    frame.north_score = state.north_score;
    frame.south_score = state.south_score;
    frame.field_hash = FieldHash(state);
    frame.north = CountArmy(state, true);
    frame.south = CountArmy(state, false);
    film.clicks.push_back(std::move(frame));
  }
  film.outcome = battle.outcome();
  return film;
}

FieldPicture FieldAfter(const BattleFilm& film, size_t clicks) {
  FieldPicture picture{film.start_codes, film.start_looks};
  // Clicks beyond the film's length are ignored, so a large count gives the final field and zero
  // gives the start.
  for (size_t c = 0; c < clicks && c < film.clicks.size(); ++c) {
    for (const CellChange& change : film.clicks[c].changes) {
      picture.codes[change.cell] = change.code;
      picture.looks[change.cell] = change.look;
    }
  }
  return picture;
}

std::string StealthLine(float click_counter, float north_score, float south_score) {
  return "C:" + FormatNumber(click_counter) + " N:" + FormatNumber(north_score) + " S:" + FormatNumber(south_score) +
         " ";
}

std::string ClickEvents(const ArmyCounts& north_before, const ArmyCounts& south_before, const ClickFrame& click,
                        const std::optional<Ending>& ending) {
  std::string events;
  const auto add = [&events](const std::string& text) { events += (events.empty() ? "" : ", ") + text; };
  // The pieces lost on both sides over the click are summed: 3 north and 1 south lost make "4
  // pieces destroyed".
  const int destroyed = north_before.pieces - click.north.pieces + south_before.pieces - click.south.pieces;
  if (destroyed == 1) add("1 piece destroyed");
  if (destroyed > 1) add(std::to_string(destroyed) + " pieces destroyed");
  if (click.north.keys < north_before.keys) add("north key piece taken");
  if (click.south.keys < south_before.keys) add("south key piece taken");
  // Events are joined by a comma and a blank, with the ending last. A click with no change gives
  // an empty string.
  if (ending) add(EndingText(*ending));
  return events;
}

std::string EndingText(Ending ending) {
  switch (ending) {
    case Ending::kNorth: return "North wins";
    case Ending::kSouth: return "South wins";
    case Ending::kTimeNorth: return "Time is up: north wins on points";
    case Ending::kTimeSouth: return "Time is up: south wins on points";
    case Ending::kDraw: return "Time is up: a draw";
  }
  // Reached only for a value outside the listed endings.
  return "";
}

}  // namespace talvanor::wartool
