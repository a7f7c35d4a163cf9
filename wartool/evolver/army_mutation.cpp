/*
 * Changes an evolvable army cell by cell, using a seeded random source, and describes each change
 * in words. Each mutation gathers candidate cells by index, picks among them with SearchRandom and
 * edits the cells. It returns a description, or an empty text when it could not change the army,
 * and Mutate then draws another kind of mutation. CrossBlock copies a rectangle from a second
 * army, and DescribeChanges sums up how two armies differ. The key piece is never created or
 * removed: it may be moved, swapped or mirrored, and a cross-over keeps the receiving army's own.
 */
#include "wartool/evolver/army_mutation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "battle/rules/piece_kinds.h"
#include "wartool/armies/army_layout.h"

namespace talvanor::wartool {

namespace {

constexpr int kKinds = kPieceKinds;
constexpr int kKeyKind = kKeyPieceKind;
constexpr int kNear = 3;  // a near move or swap stays within this many rows and columns

struct Cell {
  int row;
  int column;
};

// Indexes count row by row from 0, while rows and columns count from 1; with 40 columns, for
// instance, index 45 would be row 2 column 6.
Cell CellAt(int index) { return {index / kArmyColumns + 1, index % kArmyColumns + 1}; }

std::string Where(Cell c) { return "row " + std::to_string(c.row) + " column " + std::to_string(c.column); }

// "TITAN (17)"; the key piece is called so.
std::string KindName(int kind) {
  if (kind == kKeyKind) return "the key piece";
  // The table is indexed from 0 while kinds count from 1, so `kind` must lie in 1..kKinds; Content
  // handles the empty cell before calling here.
  return std::string(kPieceKindTable[kind - 1].name) + " (" + std::to_string(kind) + ")";
}

// A code in its shortest exact decimal form ("19", "2.5", "nan").
std::string CodeText(float code) {
  char buf[32];
  // Without a format, std::to_chars writes the shortest text that reads back to the same float and
  // adds no terminator, so the string ends at result.ptr.
  const auto result = std::to_chars(buf, buf + sizeof buf, code);
  return std::string(buf, result.ptr);
}

std::string Content(int kind) { return kind == 0 ? "empty" : KindName(kind); }

// The kind in a cell of an evolvable army (0 for an empty cell).
int KindAt(const ArmyFile& army, int index) { return static_cast<int>(army.cells[index]); }

// Collects, in index order, the cells whose kind passes `keep`; the three filters below are the
// ones the mutations pass in.
std::vector<int> CellsWhere(const ArmyFile& army, bool (*keep)(int kind)) {
  std::vector<int> out;
  for (int i = 0; i < kArmyCells; ++i) {
    if (keep(KindAt(army, i))) out.push_back(i);
  }
  return out;
}
bool IsEmpty(int kind) { return kind == 0; }
bool IsPiece(int kind) { return kind != 0; }
// Ordinary means neither empty nor the key piece; ChangeKind, Remove and Add's choice of a kind to
// copy use it, so the key piece is never rewritten or deleted.
bool IsOrdinaryPiece(int kind) { return kind != 0 && kind != kKeyKind; }

int Pick(const std::vector<int>& cells, SearchRandom& random) {
  // `cells` must not be empty, since Below needs n > 0; every caller returns early on an empty
  // list first.
  return cells[static_cast<size_t>(random.Below(static_cast<int>(cells.size())))];
}

// A kind of `kinds` other than `except`; 0 when there is none.
int OtherKind(int except, const PlaceableKinds& kinds, SearchRandom& random) {
  // Bit 0 and the key kind are passed over even when set; if `kinds` holds only kind 4 and
  // `except` is 4, no choice is left and the caller gives up.
  std::vector<int> choices;
  for (int kind = 1; kind <= kKinds; ++kind) {
    if (kinds[static_cast<size_t>(kind)] && kind != kKeyKind && kind != except) choices.push_back(kind);
  }
  return choices.empty() ? 0 : Pick(choices, random);
}

// Of `candidates`, those within kNear rows and columns of `from`.
std::vector<int> Near(const std::vector<int>& candidates, int from) {
  const Cell f = CellAt(from);
  std::vector<int> out;
  for (int i : candidates) {
    const Cell c = CellAt(i);
    // The window is a square of up to 7 by 7 cells around `from`, clipped where it meets the
    // field's edges.
    if (std::abs(c.row - f.row) <= kNear && std::abs(c.column - f.column) <= kNear) out.push_back(i);
  }
  return out;
}

// Two cells out of three are chosen near `from` when there are any.
int PickPreferringNear(const std::vector<int>& candidates, int from, SearchRandom& random) {
  // When no candidate is near, the draw falls through to all candidates.
  if (random.Chance(2, 3)) {
    const std::vector<int> near = Near(candidates, from);
    if (!near.empty()) return Pick(near, random);
  }
  return Pick(candidates, random);
}

std::string Move(ArmyFile& army, SearchRandom& random) {
  const std::vector<int> pieces = CellsWhere(army, IsPiece);
  const std::vector<int> empty = CellsWhere(army, IsEmpty);
  // Any piece may move, the key piece included; a full field or one without pieces leaves nowhere
  // to move.
  if (pieces.empty() || empty.empty()) return "";
  const int from = Pick(pieces, random);
  const int to = PickPreferringNear(empty, from, random);
  const int kind = KindAt(army, from);
  // The destination is empty, so copying and then clearing the source keeps the count of each
  // kind.
  army.cells[to] = army.cells[from];
  army.cells[from] = 0;
  return "moved " + KindName(kind) + " from " + Where(CellAt(from)) + " to " + Where(CellAt(to));
}

std::string Swap(ArmyFile& army, SearchRandom& random) {
  const std::vector<int> pieces = CellsWhere(army, IsPiece);
  if (pieces.empty()) return "";
  const int first = Pick(pieces, random);
  std::vector<int> others;
  for (int i : pieces) {
    // Cells holding the same code as `first` are left out because swapping them would change
    // nothing; if every piece is of one kind, the swap gives up.
    if (army.cells[i] != army.cells[first]) others.push_back(i);
  }
  if (others.empty()) return "";
  const int second = PickPreferringNear(others, first, random);
  std::swap(army.cells[first], army.cells[second]);
  // After the swap each cell holds the other's former piece, so reading `second` names the piece
  // that stood at `first`, and the text describes the positions as they were before.
  return "swapped " + KindName(KindAt(army, second)) + " at " + Where(CellAt(first)) + " with " +
         KindName(KindAt(army, first)) + " at " + Where(CellAt(second));
}

std::string ChangeKind(ArmyFile& army, SearchRandom& random, const PlaceableKinds& kinds) {
  const std::vector<int> pieces = CellsWhere(army, IsOrdinaryPiece);
  if (pieces.empty()) return "";
  const int at = Pick(pieces, random);
  const int old_kind = KindAt(army, at);
  const int kind = OtherKind(old_kind, kinds, random);
  // An empty `kinds`, or one holding only old_kind, leaves nothing to change to, and the cell
  // keeps its piece.
  if (kind == 0) return "";
  army.cells[at] = static_cast<float>(kind);
  return "changed " + KindName(old_kind) + " at " + Where(CellAt(at)) + " to " + KindName(kind);
}

std::string Add(ArmyFile& army, SearchRandom& random, const PlaceableKinds& kinds) {
  const std::vector<int> empty = CellsWhere(army, IsEmpty);
  if (empty.empty()) return "";
  const int at = Pick(empty, random);
  // Half the time a kind the army already has, so that a kind that serves it
  // well spreads.
  std::vector<int> pieces;
  // Only existing pieces whose kind is still in `kinds` are copied, so a kind the player left out
  // never spreads; because the pick is by cell, a kind with more pieces is more likely.
  for (int i : CellsWhere(army, IsOrdinaryPiece)) {
    if (kinds[static_cast<size_t>(KindAt(army, i))]) pieces.push_back(i);
  }
  const int kind =
      (!pieces.empty() && random.Chance(1, 2)) ? KindAt(army, Pick(pieces, random)) : OtherKind(0, kinds, random);
  // 0 means no placeable kind was found; the chosen empty cell stays empty.
  if (kind == 0) return "";
  army.cells[at] = static_cast<float>(kind);
  return "added " + KindName(kind) + " at " + Where(CellAt(at));
}

std::string Remove(ArmyFile& army, SearchRandom& random) {
  const std::vector<int> pieces = CellsWhere(army, IsOrdinaryPiece);
  if (pieces.empty()) return "";
  const int at = Pick(pieces, random);
  const int kind = KindAt(army, at);
  army.cells[at] = 0;
  return "removed " + KindName(kind) + " at " + Where(CellAt(at));
}

// Turns a block of rows and columns over, left to right or (one time in three,
// when it has several rows) front to back.
std::string MirrorBlock(ArmyFile& army, SearchRandom& random) {
  // The width is at least 2, so a left-to-right turn can move something; top and left are drawn so
  // that the block fits inside the field.
  const int height = 1 + random.Below(kArmyRows);
  const int width = 2 + random.Below(kArmyColumns - 1);
  const int top = 1 + random.Below(kArmyRows - height + 1);
  const int left = 1 + random.Below(kArmyColumns - width + 1);
  const bool front_to_back = height > 1 && random.Chance(1, 3);
  // Reads come from the copy `before`, so cells already written in this loop are never read back.
  const ArmyFile before = army;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      // Front to back reverses the row and keeps the column; left to right keeps the row and
      // reverses the column.
      const int from_row = front_to_back ? top + height - 1 - r : top + r;
      const int from_column = front_to_back ? left + c : left + width - 1 - c;
      army.cell(top + r, left + c) = before.cell(from_row, from_column);
    }
  }
  // A symmetric or empty block changes nothing, and the empty text makes Mutate draw again.
  if (army.cells == before.cells) return "";
  return std::string("mirrored rows ") + std::to_string(top) + "-" + std::to_string(top + height - 1) + ", columns " +
         std::to_string(left) + "-" + std::to_string(left + width - 1) +
         (front_to_back ? " front to back" : " left to right");
}

// How often each mutation is drawn, out of the sum: small steps most often.
constexpr std::array<std::pair<MutationKind, int>, 6> kMutationShares = {{
    {MutationKind::kMove, 4},
    {MutationKind::kSwap, 3},
    {MutationKind::kChangeKind, 4},
    {MutationKind::kAdd, 3},
    {MutationKind::kRemove, 2},
    {MutationKind::kMirrorBlock, 1},
}};

// The shares sum to 17; a draw of 9, for example, passes Move (4) and Swap (3), leaves 2, and
// falls within ChangeKind's 4. Since the draw is below the sum, the loop returns before the
// closing line.
MutationKind DrawKind(SearchRandom& random) {
  int total = 0;
  for (const auto& share : kMutationShares) total += share.second;
  int draw = random.Below(total);
  for (const auto& share : kMutationShares) {
    if (draw < share.second) return share.first;
    draw -= share.second;
  }
  return MutationKind::kMove;
}

}  // namespace

uint64_t SearchRandom::Next() {
  // Each call adds a fixed increment to the state and then scrambles the sum with shifts and
  // multiplies, so the same seed gives the same sequence.
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// For n = 3, top bits of 2^31 give (2^31 × 3) >> 32 = 1, and top bits just under 2^32 give 2,
// never 3.
int SearchRandom::Below(int n) {
  // The high 32 bits scaled to n: no modulo bias worth speaking of for n < 2^16.
  return static_cast<int>(((Next() >> 32) * static_cast<uint64_t>(n)) >> 32);
}

std::string EvolvableProblem(const ArmyFile& army) {
  for (int i = 0; i < kArmyCells; ++i) {
    const float code = army.cells[i];
    // Written as a negation so that NaN, which fails every comparison, is rejected too; 2.5 fails
    // the whole-number test and -1 fails the range test.
    if (!(code >= 0 && code <= kKinds && code == std::floor(code))) {
      return Where(CellAt(i)) + " holds the code " + CodeText(code) +
             ", which the designer cannot place; the evolver changes only armies of codes 0-18";
    }
  }
  // The key piece is checked only once every code is a whole kind.
  return KeyPieceProblem(army, "the evolver");
}

PlaceableKinds AllKinds() {
  PlaceableKinds kinds;
  // Bit 0 stands for empty and stays clear; every kind but the key piece is set.
  for (int kind = 1; kind <= kKinds; ++kind) kinds.set(static_cast<size_t>(kind), kind != kKeyKind);
  return kinds;
}

std::optional<PlaceableKinds> KindsFromLetters(std::string_view letters) {
  PlaceableKinds kinds;
  for (const char letter : letters) {
    if (letter == ' ' || letter == ',') continue;
    const int kind = KindOfCellChar(letter);
    // A letter that gives kind 0, or the key piece, rejects the whole text rather than being
    // skipped.
    if (kind == 0 || kind == kKeyKind) return std::nullopt;
    kinds.set(static_cast<size_t>(kind));
  }
  // An empty text, or one of only blanks and commas, sets no bit and is rejected.
  if (kinds.none()) return std::nullopt;
  return kinds;
}

bool OnlyOfKinds(const ArmyFile& army, const PlaceableKinds& kinds) {
  for (int i = 0; i < kArmyCells; ++i) {
    const int kind = KindAt(army, i);
    // Empty cells and the key piece pass, whatever `kinds` holds.
    if (kind != 0 && kind != kKeyKind && !kinds[static_cast<size_t>(kind)]) return false;
  }
  return true;
}

std::string MutateBy(MutationKind kind, ArmyFile& army, SearchRandom& random, const PlaceableKinds& kinds) {
  switch (kind) {
    case MutationKind::kMove: return Move(army, random);
    case MutationKind::kSwap: return Swap(army, random);
    case MutationKind::kChangeKind: return ChangeKind(army, random, kinds);
    case MutationKind::kAdd: return Add(army, random, kinds);
    case MutationKind::kRemove: return Remove(army, random);
    case MutationKind::kMirrorBlock: return MirrorBlock(army, random);
  }
  // Reached only for a value outside the enumerators, and reports no change.
  return "";
}

std::string Mutate(ArmyFile& army, SearchRandom& random, const PlaceableKinds& kinds) {
  // Any army with its one key piece has a move or an added piece left, so
  // this ends; the bound only guards against a broken army.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // Each attempt draws a fresh kind, and a failed one leaves the army as it was, so a mutation
    // that cannot apply, such as Remove on an army with only its key piece, just leads to another
    // draw.
    std::string change = MutateBy(DrawKind(random), army, random, kinds);
    if (!change.empty()) return change;
  }
  return "";
}

std::string CrossBlock(ArmyFile& army, const ArmyFile& other, SearchRandom& random) {
  const bool band = random.Chance(1, 2);
  // Height runs from 2 to kArmyRows / 2 rows; a non-band block is at least 4 columns wide.
  const int height = 2 + random.Below(kArmyRows / 2 - 1);
  const int width = band ? kArmyColumns : 4 + random.Below(kArmyColumns - 3);
  const int top = 1 + random.Below(kArmyRows - height + 1);
  const int left = 1 + random.Below(kArmyColumns - width + 1);
  const ArmyFile before = army;
  for (int r = top; r < top + height; ++r) {
    for (int c = left; c < left + width; ++c) {
      const float mine = before.cell(r, c);
      const float theirs = other.cell(r, c);
      // The receiving army's key piece stays where it stands, and the other's becomes an empty
      // cell, so the result still has exactly one.
      if (mine == kKeyKind) continue;
      army.cell(r, c) = theirs == kKeyKind ? 0.0f : theirs;
    }
  }
  if (army.cells == before.cells) return "";
  return "rows " + std::to_string(top) + "-" + std::to_string(top + height - 1) + ", columns " + std::to_string(left) +
         "-" + std::to_string(left + width - 1) + " from the other army";
}

std::vector<std::string> DescribeChanges(const ArmyFile& from, const ArmyFile& to) {
  std::vector<std::string> lines;
  // The counts are indexed by code 0..kKinds, so both armies must be evolvable.
  std::array<int, kKinds + 1> before{}, after{};
  std::vector<int> changed;
  int key_from = -1, key_to = -1;
  for (int i = 0; i < kArmyCells; ++i) {
    const int a = KindAt(from, i), b = KindAt(to, i);
    ++before[a];
    ++after[b];
    if (a == kKeyKind) key_from = i;
    if (b == kKeyKind) key_to = i;
    if (a != b) changed.push_back(i);
  }
  if (changed.empty()) return {"no change"};
  // Reported only when both armies have a key piece and it stands in different cells.
  if (key_from != key_to && key_from >= 0 && key_to >= 0) {
    lines.push_back("key piece moved from " + Where(CellAt(key_from)) + " to " + Where(CellAt(key_to)));
  }
  for (int kind = 1; kind <= kKinds; ++kind) {
    if (kind == kKeyKind || before[kind] == after[kind]) continue;
    // For example, 3 -> 5 gives "(+2)", and 4 -> 1 gives "(-3)", with the minus coming from the
    // number itself.
    const int gain = after[kind] - before[kind];
    lines.push_back(KindName(kind) + ": " + std::to_string(before[kind]) + " -> " + std::to_string(after[kind]) +
                    (gain > 0 ? " (+" : " (") + std::to_string(gain) + ")");
  }
  constexpr size_t kCellsListed = 8;
  // Up to eight changed cells are listed one by one, and a larger number becomes a count; a moved
  // key piece also shows here as two cell lines.
  if (changed.size() <= kCellsListed) {
    for (int i : changed) {
      lines.push_back(Where(CellAt(i)) + ": " + Content(KindAt(from, i)) + " -> " + Content(KindAt(to, i)));
    }
  } else {
    lines.push_back(std::to_string(changed.size()) + " cells changed");
  }
  return lines;
}

}  // namespace talvanor::wartool
