/*
 * Tests the battle click. Each click draws two random numbers per field cell and reverses the
 * direction of the scan. A piece that steps ahead of the scan gets another turn in the same click.
 * The display mode decides the status line's row, and the row marker is gone after each row. An
 * empty field ends as a draw at click 150.
 */
#include "battle/engine/engine.h"
#include "platform/number_format.h"
#include "tests/battle/battle_fixture.h"

namespace talvanor::testing {
namespace {

TEST_F(BattleTest, EveryClickDrawsTwoNumbersPerCellAndAlternatesTheScan) {
  cell(5, 5) = 7;  // mines never act
  Rng expected = v.rng;
  // The mine at (5,5) draws nothing extra, so the generator moves exactly two draws per cell.
  for (int i = 0; i < 2 * kFieldCells; ++i) expected.Random();
  RunClick(v);
  EXPECT_EQ(v.rng.state(), expected.state());
  EXPECT_EQ(v.battle.scan_toggle, 2);
  EXPECT_EQ(v.battle.click_counter, 1);
  EXPECT_EQ(v.battle.current.x, 40);
  EXPECT_EQ(v.battle.current.y, 40);
  RunClick(v);
  EXPECT_EQ(v.battle.scan_toggle, 1);
  EXPECT_EQ(v.battle.current.x, 1) << "the backward scan ends at the top-left cell";
  EXPECT_EQ(v.battle.turn_counter, 0);
}

TEST_F(BattleTest, PieceSteppingAheadOfTheScanActsAgainInTheSameClick) {
  // A state whose first digit sends the piece at (1, 1) forward.
  for (uint32_t s = 1;; ++s) {
    Rng probe;
    probe.set_state(s);
    float r1 = probe.Random();
    if (TenthsDigit(probe.RandomOf(r1)) >= 5) {
      v.rng.set_state(s);
      break;
    }
  }
  cell(1, 1) = 13;
  RunClick(v);
  // Turn 1 stepped to (1, 2); turn 2 there is a homing turn towards the
  // unset south key position (0, 0), which sends the piece back up.
  EXPECT_EQ(v.battle.turn_counter, 2);
  EXPECT_EQ(cell(1, 1), 13);
  EXPECT_EQ(cell(1, 2), 0);
}

TEST_F(BattleTest, StatusLinesFollowTheDisplayMode) {
  v.battle.north_score = 12;
  v.battle.south_score = 7;
  v.settings.display_mode = 2;
  RunClick(v);
  // After the line is printed on row 3, the cursor rests on row 4.
  EXPECT_EQ(machine_->screen.cursor_row(), 4) << "the stealth line is row 3";
  v.settings.display_mode = 1;
  RunClick(v);
  EXPECT_EQ(machine_->screen.cursor_row(), 21) << "the click line is row 20";
}

TEST_F(BattleTest, RowMarkerIsRemovedAfterEachRow) {
  v.settings.display_mode = 0;
  RunClick(v);
  // The marker is put by exclusive-or at column 93, one row every 7 pixels from y 37. A second put
  // clears it, so each of those pixels must read 0.
  for (int y = 37; y < 437; y += 7) EXPECT_EQ(machine_->screen.Pixel(93, y), 0);
}

TEST_F(BattleTest, EmptyFieldEndsByTimeAtClick150) {
  v.settings.tournament_flag = 1;
  // 149 clicks pass quietly. The 150th counts itself and then ends the program.
  for (int i = 1; i < 150; ++i) RunClick(v);
  EXPECT_EQ(v.battle.click_counter, 149);
  EXPECT_THROW(RunClick(v), ProgramEnded);
  EXPECT_EQ(v.battle.click_counter, 150);
  // With the tournament flag set, results.dat is written, and a draw leaves only a line end in it.
  EXPECT_EQ(dir_.Read("results.dat"), "\r\n") << "a draw names no winner";
}

}  // namespace
}  // namespace talvanor::testing
