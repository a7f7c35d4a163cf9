// What the battle program shows of the rules: the field drawn in display mode
// 0, the status after every click, the endings the rules report.
#include "battle/rules/random_digit.h"
#include "battle/shell/battle_loop.h"
#include "battle/view/field_view.h"
#include "tests/battle/battle_fixture.h"

namespace talvanor::testing {
namespace {

TEST_F(BattleTest, MoveIsDrawnInModeZero) {
  v.set_mode(DisplayMode::kPictures);
  FieldView view(v);
  Act(11, 3, 3, 5);
  b().destination_content = 0;
  b().destination = {3, 4};
  v.battle.ResolveStep(view);
  // The start cell is erased in the empty colour, the mover's sprite put below it.
  EXPECT_EQ(machine_->screen.Pixel(135, 60), 10);
  EXPECT_EQ(machine_->screen.Pixel(139, 64), 10);
  EXPECT_EQ(machine_->screen.Pixel(135, 70), 11);
}

TEST_F(BattleTest, MoverDestroyedByItsStepIsErased) {
  v.set_mode(DisplayMode::kPictures);
  FieldView view(v);
  b().turn_counter = 2;
  Act(1, 10, 10, 7);
  cell(10, 11) = 52;
  v.battle.TakeTurn(view);
  EXPECT_EQ(cell(10, 10), 0);
  EXPECT_EQ(machine_->screen.Pixel(205, 130), 10);
}

TEST_F(BattleTest, HitFramesTheShooterInModeZero) {
  v.set_mode(DisplayMode::kPictures);
  FieldView view(v);
  Act(1, 10, 10, 4);
  cell(10, 12) = 61;
  v.battle.FireShell(view);
  // Outline in white around the shooter's cell (200, 125)-(209, 134).
  EXPECT_EQ(machine_->screen.Pixel(200, 125), 15);
  EXPECT_EQ(machine_->screen.Pixel(209, 134), 15);
  EXPECT_EQ(machine_->screen.Pixel(205, 150), 104 % 16) << "the wreck mark on the target";
}

TEST_F(BattleTest, NothingOfTheFieldIsDrawnOutsideModeZeroButTheOrigin) {
  v.set_mode(DisplayMode::kStealth);
  FieldView view(v);
  Act(1, 10, 10, 4);
  cell(10, 12) = 61;
  machine_->screen.SetTextColour(7);
  v.battle.FireShell(view);
  for (int y = 0; y < 480; y += 3) {
    for (int x = 0; x < 640; x += 3) ASSERT_EQ(machine_->screen.Pixel(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(machine_->screen.Pixel(100, 25), 7) << "the field origin is plotted in every mode";
}

TEST_F(BattleTest, StatusLinesFollowTheDisplayMode) {
  b().north_score = 12;
  b().south_score = 7;
  v.set_mode(DisplayMode::kStealth);
  RunClick(v);
  EXPECT_EQ(machine_->screen.cursor_row(), 4) << "the stealth line is row 3";
  v.set_mode(DisplayMode::kText);
  RunClick(v);
  EXPECT_EQ(machine_->screen.cursor_row(), 21) << "the click line is row 20";
}

TEST_F(BattleTest, RowMarkerIsRemovedAfterEachRow) {
  v.set_mode(DisplayMode::kPictures);
  RunClick(v);
  for (int y = 37; y < 437; y += 7) EXPECT_EQ(machine_->screen.Pixel(93, y), 0);
}

TEST_F(BattleTest, EmptyFieldEndsByTimeAtClick150) {
  v.settings.tournament_flag = 1;
  for (int i = 1; i < 150; ++i) RunClick(v);
  EXPECT_EQ(b().click_counter, 149);
  EXPECT_THROW(RunClick(v), ProgramEnded);
  EXPECT_EQ(b().click_counter, 150);
  EXPECT_EQ(machine_->screen.cursor_row(), 4) << "the status of click 150 is shown before the ending";
  EXPECT_EQ(dir_.Read("results.dat"), "\r\n") << "a draw names no winner";
}

TEST_F(BattleTest, VictoryInsideAClickEndsTheProgramWithItsWinner) {
  // A shooter in the first cell of the scan, and a state whose first digit makes it fire.
  struct Case {
    float scan_toggle;
    float shooter;
    int x, y;
    float key;
    int key_y;
    const char* winner;
  };
  uint32_t s = 0;
  while (RandomDigit(CellRandomState(s)) != 4) ++s;
  for (Case c : {Case{1, 5, 1, 1, 59, 4, "NORTH.WAR"}, Case{2, 55, 40, 40, 9, 37, "SOUTH.WAR"}}) {
    v.battle = Battle(s);
    std::filesystem::remove(dir_.path() / "results.dat");
    v.settings.tournament_flag = 1;
    b().scan_toggle = c.scan_toggle;
    b().turn_counter = 2;  // counter 3: the digit stands
    cell(c.x, c.y) = c.shooter;
    cell(c.x, c.key_y) = c.key;
    EXPECT_THROW(RunClick(v), ProgramEnded);
    EXPECT_EQ(b().click_counter, 0);
    EXPECT_EQ(dir_.Read("results.dat"), std::string(c.winner) + "\r\n");
  }
}

}  // namespace
}  // namespace talvanor::testing
