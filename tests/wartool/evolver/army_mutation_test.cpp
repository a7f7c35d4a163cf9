/*
 * Runs Mutate, MutateBy and CrossBlock over the demo armies under data/armies and over three edge
 * armies. Every change must leave an army that EvolvableProblem accepts, with one key piece. Each
 * mutation kind must change piece counts as its name says, or leave the army untouched when it
 * cannot apply. A given set of placeable kinds must be honoured, and one seed must give one
 * sequence of changes. KindsFromLetters, EvolvableProblem's messages and DescribeChanges' lines
 * are checked against fixed cases.
 */
#include "wartool/evolver/army_mutation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "wartool/armies/army_layout.h"

namespace talvanor::wartool {
namespace {

std::array<int, 19> KindCounts(const ArmyFile& army) {
  std::array<int, 19> counts{};
  // Each code is used as an index, so this assumes every cell holds a whole code from 0 to 18;
  // index 0 counts the empty cells.
  for (float code : army.cells) ++counts[static_cast<size_t>(code)];
  return counts;
}

int Pieces(const ArmyFile& army) { return kArmyCells - KindCounts(army)[0]; }

ArmyFile OnlyKey() {
  ArmyFile army;
  army.cell(1, 20) = 9;
  army.author = "Only a key";
  army.author.resize(kAuthorLength, ' ');
  return army;
}

// Every cell taken: nothing can be added or moved.
ArmyFile Full() {
  ArmyFile army;
  // Codes 1 to 8 repeat over every cell, so before the next line there is no key piece and
  // afterwards exactly one.
  for (int i = 0; i < kArmyCells; ++i) army.cells[i] = static_cast<float>(1 + i % 8);
  army.cell(10, 10) = 9;
  return army;
}

// Every piece of one kind but the key piece.
ArmyFile OneKind() {
  ArmyFile army = OnlyKey();
  for (int column = 1; column <= kArmyColumns; ++column) army.cell(20, column) = 17;
  return army;
}

std::vector<ArmyFile> DemoArmies() {
  std::vector<ArmyFile> armies;
  // Every .txt layout under the data tree is parsed by ParseLayout; the tests below need at least
  // nine of them.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TALVANOR_SOURCE_DIR "/data/armies")) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    armies.push_back(ParseLayout(text.str()));
  }
  return armies;
}

TEST(ArmyMutationTest, EveryMutationKeepsADesignerArmyWithOneKeyPiece) {
  std::vector<ArmyFile> starts = DemoArmies();
  ASSERT_GE(starts.size(), 9u);
  // The edge armies come after the demos, so seed % starts.size() reaches them too.
  for (const ArmyFile& edge : {OnlyKey(), Full(), OneKind()}) starts.push_back(edge);
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    SearchRandom random(seed);
    ArmyFile army = starts[seed % starts.size()];
    ArmyFile start = army;
    for (int step = 0; step < 150; ++step) {
      const ArmyFile before = army;
      const std::string change = Mutate(army, random);
      ASSERT_FALSE(change.empty()) << "seed " << seed << " step " << step;
      ASSERT_EQ(EvolvableProblem(army), "") << "seed " << seed << " step " << step << ": " << change;
      ASSERT_NE(army.cells, before.cells) << change;
      ASSERT_EQ(army.author, start.author);
    }
  }
}

// A player's choice of kinds holds over a long run: every piece placed is of
// those kinds, while the pieces the army had stay what they were or go.
TEST(ArmyMutationTest, PlacesOnlyTheKindsGiven) {
  const PlaceableKinds guns = *KindsFromLetters("125acg");
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SearchRandom random(seed);
    const ArmyFile start = DemoArmies()[seed % 9];
    ArmyFile army = start;
    for (int step = 0; step < 200; ++step) {
      const std::string change = Mutate(army, random, guns);
      ASSERT_FALSE(change.empty()) << "seed " << seed << " step " << step;
      const std::array<int, 19> before = KindCounts(start), now = KindCounts(army);
      for (int kind = 1; kind <= 18; ++kind) {
        // The key piece and the allowed kinds may grow. Any other kind may only fall below its
        // count in the start army, as such pieces are removed or changed but never placed.
        if (kind == 9 || guns[static_cast<size_t>(kind)]) continue;
        ASSERT_LE(now[static_cast<size_t>(kind)], before[static_cast<size_t>(kind)])
            << "seed " << seed << " step " << step << ": " << change;
      }
    }
  }
  // One kind only, and the army holds nothing else: a change of kind has
  // nothing to change to, and the other changes still apply.
  SearchRandom random(7);
  ArmyFile army = OneKind();
  // With only kind 17 allowed and every piece already kind 17, a change of kind finds no target
  // and returns an empty description.
  EXPECT_EQ(MutateBy(MutationKind::kChangeKind, army, random, *KindsFromLetters("h")), "");
  EXPECT_EQ(army.cells, OneKind().cells);
  EXPECT_NE(Mutate(army, random, *KindsFromLetters("h")), "");
  EXPECT_TRUE(OnlyOfKinds(army, *KindsFromLetters("h")));
}

TEST(ArmyMutationTest, KindsFromTheLayoutsLetters) {
  struct Case {
    std::string letters;
    std::vector<int> kinds;  // empty: refused
  };
  // Spaces and commas separate letters, and repeats collapse. The key kind 9, any set holding it,
  // 0, letters past i, capitals, and empty or separator-only text are refused. From the first
  // case, a, c and g stand for 10, 12 and 16.
  const Case cases[] = {
      {"125acg", {1, 2, 5, 10, 12, 16}}, {"7 8", {7, 8}}, {"3,4,6,i", {3, 4, 6, 18}}, {"hh", {17}},
      {"9", {}}, {"129", {}}, {"j", {}}, {"A", {}}, {"0", {}}, {"", {}}, {" ,", {}},
  };
  for (const Case& c : cases) {
    const std::optional<PlaceableKinds> kinds = KindsFromLetters(c.letters);
    ASSERT_EQ(kinds.has_value(), !c.kinds.empty()) << '"' << c.letters << '"';
    if (!kinds) continue;
    std::vector<int> got;
    for (int kind = 0; kind <= 18; ++kind) {
      if ((*kinds)[static_cast<size_t>(kind)]) got.push_back(kind);
    }
    EXPECT_EQ(got, c.kinds) << c.letters;
  }
  EXPECT_FALSE(AllKinds()[9]);
  EXPECT_EQ(AllKinds().count(), 17u);
}

TEST(ArmyMutationTest, EachKindChangesWhatItSays) {
  struct Case {
    MutationKind kind;
    int piece_gain;
    bool same_kinds;  // the count of every kind stays
  };
  // Move, swap and mirror only rearrange pieces, so every kind keeps its count. A change of kind
  // keeps the piece count but not the mix, and add and remove shift the piece count by one.
  const Case cases[] = {
      {MutationKind::kMove, 0, true},       {MutationKind::kSwap, 0, true},
      {MutationKind::kChangeKind, 0, false}, {MutationKind::kAdd, 1, false},
      {MutationKind::kRemove, -1, false},    {MutationKind::kMirrorBlock, 0, true},
  };
  const std::vector<ArmyFile> demos = DemoArmies();
  for (const Case& c : cases) {
    for (uint64_t seed = 0; seed < 40; ++seed) {
      SearchRandom random(seed);
      ArmyFile army = demos[seed % demos.size()];
      const ArmyFile before = army;
      const std::string change = MutateBy(c.kind, army, random);
      if (change.empty()) {
        // Only a mirror can find nothing to change (a block that reads the same both ways).
        EXPECT_EQ(c.kind, MutationKind::kMirrorBlock);
        EXPECT_EQ(army.cells, before.cells);
        continue;
      }
      EXPECT_EQ(Pieces(army) - Pieces(before), c.piece_gain) << change;
      if (c.same_kinds) {
        EXPECT_EQ(KindCounts(army), KindCounts(before)) << change;
      }
      EXPECT_EQ(KindCounts(army)[9], 1) << change;
    }
  }
}

TEST(ArmyMutationTest, MutationsThatCannotApplyLeaveTheArmyAlone) {
  struct Case {
    const char* army;
    ArmyFile (*make)();
    MutationKind kind;
  };
  // An army with only its key piece has nothing to swap, recolour or remove, since the key piece
  // is never taken. A full army has no empty cell to add to or move into.
  const Case cases[] = {
      {"only a key", OnlyKey, MutationKind::kSwap},       {"only a key", OnlyKey, MutationKind::kChangeKind},
      {"only a key", OnlyKey, MutationKind::kRemove},     {"full", Full, MutationKind::kAdd},
      {"full", Full, MutationKind::kMove},
  };
  for (const Case& c : cases) {
    SearchRandom random(7);
    ArmyFile army = c.make();
    EXPECT_EQ(MutateBy(c.kind, army, random), "") << c.army << " " << static_cast<int>(c.kind);
    EXPECT_EQ(army.cells, c.make().cells) << c.army;
  }
}

TEST(ArmyMutationTest, SameSeedSameMutations) {
  const ArmyFile start = DemoArmies()[0];
  ArmyFile a = start, b = start;
  SearchRandom ra(42), rb(42);
  // Two generators from seed 42 must give the same description at each of 50 steps, and the same
  // cells at the end.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Mutate(a, ra), Mutate(b, rb));
  EXPECT_EQ(a.cells, b.cells);
}

TEST(ArmyMutationTest, ArmiesTheEvolverRefuses) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> cells;  // (cell index, code)
    const char* message_part;
  };
  // Cell indices run row by row, 40 to a row, and messages count from 1: index 41 is row 2 column
  // 2, and index 3 is row 1 column 4. The default army holds no key piece, as the first case
  // shows.
  const Case cases[] = {
      {"no key", {{0, 17}}, "no key piece"},
      {"two keys", {{0, 9}, {5, 9}}, "2 key pieces"},
      {"code 19", {{0, 9}, {41, 19}}, "row 2 column 2 holds the code 19"},
      {"fraction", {{0, 9}, {3, 2.5f}}, "code 2.5"},
      {"negative", {{0, 9}, {3, -50}}, "code -50"},
      {"not a number", {{0, 9}, {3, std::nanf("")}}, "row 1 column 4"},
  };
  for (const Case& c : cases) {
    ArmyFile army;
    for (auto [index, code] : c.cells) army.cells[index] = code;
    const std::string problem = EvolvableProblem(army);
    EXPECT_NE(problem.find(c.message_part), std::string::npos) << c.what << ": " << problem;
  }
  EXPECT_EQ(EvolvableProblem(OnlyKey()), "");
}

TEST(ArmyMutationTest, ChangesFromStartToBest) {
  ArmyFile from = OnlyKey();
  from.cell(2, 2) = 4;
  ArmyFile to = from;
  to.cell(1, 20) = 0;
  to.cell(3, 21) = 9;
  to.cell(2, 2) = 17;
  to.cell(5, 5) = 17;
  // Lines come in a fixed order: the key piece's move first, then count changes by kind number,
  // then each changed cell row by row. The titan count goes 0 -> 2 from cells (2,2) and (5,5).
  const std::vector<std::string> expected = {
      "key piece moved from row 1 column 20 to row 3 column 21",
      "SWEEPER (4): 1 -> 0 (-1)",
      "TITAN (17): 0 -> 2 (+2)",
      "row 1 column 20: the key piece -> empty",
      "row 2 column 2: SWEEPER (4) -> TITAN (17)",
      "row 3 column 21: empty -> the key piece",
      "row 5 column 5: empty -> TITAN (17)",
  };
  EXPECT_EQ(DescribeChanges(from, to), expected);
  EXPECT_EQ(DescribeChanges(from, from), std::vector<std::string>{"no change"});
  const ArmyFile many = OneKind();
  // OneKind differs from OnlyKey in all 40 cells of row 20, and the list then ends with a count of
  // changed cells instead of listing each one.
  EXPECT_EQ(DescribeChanges(OnlyKey(), many).back(), "40 cells changed");
}

}  // namespace
}  // namespace talvanor::wartool

namespace talvanor::wartool {
namespace {

// A block crossed in from another army: every cell comes from one parent or
// the other (the other's key piece left out), the army's own key piece stays
// where it stood, and the cells that came from the other army form one block.
TEST(ArmyMutationTest, CrossedBlocksKeepTheArmysOwnKeyPiece) {
  const std::vector<ArmyFile> demos = DemoArmies();
  ASSERT_GE(demos.size(), 2u);
  SearchRandom random(21);
  int crossed = 0;
  for (size_t a = 0; a < demos.size(); ++a) {
    for (size_t b = 0; b < demos.size(); ++b) {
      ArmyFile army = demos[a];
      const std::string change = CrossBlock(army, demos[b], random);
      if (a == b) {
        EXPECT_EQ(change, "");
        continue;
      }
      // Distinct pairs may still cross nothing, so only non-empty changes are counted and checked.
      if (change.empty()) continue;
      ++crossed;
      EXPECT_EQ(EvolvableProblem(army), "") << change;
      EXPECT_EQ(KindCounts(army)[kKeyPieceKind], 1) << change;
      int top = 0, bottom = 0, left = 0, right = 0;
      ASSERT_EQ(std::sscanf(change.c_str(), "rows %d-%d, columns %d-%d from the other army", &top, &bottom, &left,
                            &right),
                4)
          << change;
      for (int r = 1; r <= kArmyRows; ++r) {
        for (int c = 1; c <= kArmyColumns; ++c) {
          const float now = army.cell(r, c), mine = demos[a].cell(r, c), theirs = demos[b].cell(r, c);
          const bool inside = r >= top && r <= bottom && c >= left && c <= right;
          // Inside the block, each cell is expected to be the other army's cell, with its key
          // piece turned into an empty cell. Outside the block, or where this army's key piece
          // stands, the army's own cell is expected.
          const float crossed_in = theirs == kKeyPieceKind ? 0.0f : theirs;
          EXPECT_EQ(now, inside && mine != kKeyPieceKind ? crossed_in : mine) << change << ": " << r << " " << c;
        }
      }
    }
  }
  // Across all ordered pairs of distinct demos, more than 40 crossings must apply, so the checks
  // above cannot pass with nothing checked.
  EXPECT_GT(crossed, 40);
}

}  // namespace
}  // namespace talvanor::wartool
