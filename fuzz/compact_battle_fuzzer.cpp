// The compact battle against Battle on any field: the first three bytes are
// the generator's start state, every further byte a cell in the order of the
// scan (a piece of either army, a mine, a barrier or, for most values, an
// empty cell). After every click both must stand alike, and end alike.
#include <cstdlib>

#include "battle/rules/compact_battle.h"
#include "battle/rules/random_digit.h"

using namespace talvanor;

namespace {

bool SameKeptState(const BattleState& a, const BattleState& b) {
  for (int i = 0; i < kFieldCells; ++i)
    if (a.cells[i] != b.cells[i]) return false;
  return a.random_state == b.random_state && a.scan_toggle == b.scan_toggle && a.click_counter == b.click_counter &&
         a.north_score == b.north_score && a.south_score == b.south_score && a.axis_toggle == b.axis_toggle &&
         a.turn_counter == b.turn_counter && a.north_key.x == b.north_key.x && a.north_key.y == b.north_key.y &&
         a.south_key.x == b.south_key.x && a.south_key.y == b.south_key.y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint32_t start = (uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16) & kRandomMask;
  BattleState field;
  for (size_t i = 3; i < size && i - 3 < static_cast<size_t>(kFieldCells); ++i) {
    field.cells[i - 3] = data[i] < 2 * kOffFieldId ? CodeOfId(data[i] % kOffFieldId) : 0.0f;
  }
  Battle plain(start);
  plain.state().cells = field.cells;
  const std::optional<CompactField> compact_field = CompactField::Of(field);
  if (!compact_field) std::abort();  // every code above is a piece code
  CompactBattle compact(*compact_field, start);
  for (;;) {
    const Progress expected = plain.RunClick();
    if (compact.RunClick() != expected) std::abort();
    if (!SameKeptState(compact.State(), plain.state())) std::abort();
    if (expected != Progress::kGoesOn) break;
  }
  if (compact.ending() != plain.ending()) std::abort();
  return 0;
}
