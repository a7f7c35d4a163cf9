#include "wartool/replay/battle_film.h"

#include <gtest/gtest.h>

#include "tests/wartool/replay/replay_fixtures.h"

namespace talvanor::wartool::testing {
namespace {

// The film applied up to any click holds the battle's own field there, as a
// battle run click by click beside it gives it, and ends as the battle ends.
TEST(BattleFilm, AppliedChangesGiveTheBattlesFieldAtEveryClick) {
  for (const BattleCase& c : BattleCases()) {
    const BattleFilm film = RecordBattle(c.south, c.north, c.start_state);
    Battle battle(c.south, c.north, c.start_state);
    EXPECT_EQ(talvanor::CellsHash(FieldAfter(film, 0).codes), FieldHash(battle.state())) << c.name;
    for (size_t k = 1; k <= film.clicks.size(); ++k) {
      battle.RunClick();
      EXPECT_EQ(talvanor::CellsHash(FieldAfter(film, k).codes), FieldHash(battle.state())) << c.name << " click " << k;
      EXPECT_EQ(film.clicks[k - 1].field_hash, FieldHash(battle.state())) << c.name << " click " << k;
      EXPECT_EQ(film.clicks[k - 1].click_counter, battle.state().click_counter) << c.name << " click " << k;
    }
    ASSERT_TRUE(battle.over()) << c.name;
    EXPECT_EQ(film.outcome.ending, battle.ending()) << c.name;
  }
}

// What the film shows is pixel for pixel what the battle program draws, after
// every click: moves, wrecks, hit flashes, framed shooters.
TEST_F(GameDrawing, FilmLooksAreTheBattleProgramsFieldAfterEveryClick) {
  for (const BattleCase& c : BattleCases()) {
    Start(c);
    const BattleFilm film = RecordBattle(c.south, c.north, c.start_state);
    ASSERT_EQ(DrawField(GameTiles(), FieldAfter(film, 0).looks), Field()) << c.name << " at the start";
    for (size_t k = 1; Click(); ++k) {
      ASSERT_LE(k, film.clicks.size()) << c.name;
      ASSERT_EQ(DrawField(GameTiles(), FieldAfter(film, k).looks), Field()) << c.name << " click " << k;
    }
  }
}

TEST(BattleFilm, CodesWithoutASpriteLeaveTheBattlePictureBeneath) {
  BattleState placed;
  placed.cell(1, 1) = 9;      // north key in the north half
  placed.cell(2, 1) = 59;     // a south code in the north half: the north draws only its own
  placed.cell(3, 1) = 2.5f;   // no piece has this code
  placed.cell(4, 40) = 0;
  placed.cell(5, 40) = 61;
  const auto looks = StartLooks(placed);
  EXPECT_EQ(looks[0].tile, 9);
  EXPECT_EQ(looks[1].tile, kBeneathTile);
  EXPECT_EQ(looks[2].tile, kBeneathTile);
  EXPECT_EQ(looks[39 * 40 + 3].tile, kEmptyTile);
  EXPECT_EQ(looks[39 * 40 + 4].tile, 61);
}

TEST(BattleFilm, EventsNameDestroyedPiecesKeysAndTheEnding) {
  struct Case {
    ArmyCounts north_before, south_before, north_after, south_after;
    std::optional<Ending> ending;
    std::string expected;
  };
  const Case cases[] = {
      {{10, 1}, {10, 1}, {10, 1}, {10, 1}, std::nullopt, ""},
      {{10, 1}, {10, 1}, {9, 1}, {10, 1}, std::nullopt, "1 piece destroyed"},
      {{10, 1}, {10, 1}, {8, 1}, {9, 0}, std::nullopt, "3 pieces destroyed, south key piece taken"},
      {{10, 1}, {10, 1}, {9, 0}, {10, 1}, Ending::kSouth, "1 piece destroyed, north key piece taken, South wins"},
      {{10, 1}, {10, 1}, {10, 1}, {10, 1}, Ending::kDraw, "Time is up: a draw"},
  };
  for (const Case& c : cases) {
    ClickFrame click;
    click.north = c.north_after;
    click.south = c.south_after;
    EXPECT_EQ(ClickEvents(c.north_before, c.south_before, click, c.ending), c.expected);
  }
}

TEST(BattleFilm, StealthLineIsTheBattleProgramsStatusLine) {
  EXPECT_EQ(StealthLine(0, 0, 0), "C: 0 N: 0 S: 0 ");
  EXPECT_EQ(StealthLine(12, 3, 150), "C: 12 N: 3 S: 150 ");
}

}  // namespace
}  // namespace talvanor::wartool::testing
