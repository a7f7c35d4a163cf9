/*
 * Tests the key polls of the battle. No key changes nothing. Esc stops the poll, or ends a click
 * before it counts and without results. S switches to stealth for good and clears the screen. Tab
 * opens a cover screen that puts the screen back afterwards. None of these keys changes the
 * outcome of a seeded click.
 */
#include "battle/shell/battle_loop.h"
#include "battle/outcome/battle_keys.h"
#include "tests/battle/battle_fixture.h"

namespace talvanor::testing {
namespace {

TEST_F(BattleTest, NoKeyChangesNothing) {
  machine_->screen.SetPixel(5, 5, 3);
  PollBattleKeys(v);
  // The fixture starts in stealth mode, which is display mode 2.
  EXPECT_EQ(v.settings.display_mode, 2);
  EXPECT_EQ(machine_->screen.Pixel(5, 5), 3);
}

TEST_F(BattleTest, EscEndsTheProgramWithoutResults) {
  machine_->keyboard.Press(keys::kEsc);
  // A false return tells the loop to stop the battle.
  EXPECT_FALSE(PollBattleKeys(v)) << "the poll stops the battle";
  v.settings.tournament_flag = 1;
  // A row of stepping pieces makes the click poll the keys, so the pressed Esc is read in the
  // middle of the click.
  for (int x = 1; x <= 40; ++x) cell(x, 20) = 11;  // pieces that step
  machine_->keyboard.Press(keys::kEsc);
  EXPECT_THROW(RunClick(v), ProgramEnded);
  // click_counter stays 0 and results.dat is never written, even with the tournament flag set.
  EXPECT_EQ(b().click_counter, 0) << "the click ends at the step";
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "results.dat"));
}

TEST_F(BattleTest, SSwitchesToStealthForGood) {
  for (const char* key : {"s", "S"}) {
    v.set_mode(DisplayMode::kPictures);
    machine_->screen.SetPixel(300, 300, 4);
    machine_->keyboard.Press(Key::Char(key[0]));
    PollBattleKeys(v);
    EXPECT_EQ(v.settings.display_mode, 2);
    // The switch to stealth clears pixels drawn in picture mode.
    EXPECT_EQ(machine_->screen.Pixel(300, 300), 0);
  }
}

TEST_F(BattleTest, CoverScreenRestoresTheScreenBelowRowAndRightOfColumnZero) {
  Screen& screen = machine_->screen;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) screen.SetPixel(x, y, (x * 7 + y * 3) % 16);
  }
  std::vector<uint8_t> before(screen.pixels(), screen.pixels() + 640 * 480);
  v.set_mode(DisplayMode::kPictures);
  machine_->keyboard.Press(keys::kTab);
  // Tab opens the cover screen. The 's' already waiting ends the cover and is taken by it, so it
  // does not switch to stealth and the mode stays 0.
  machine_->keyboard.Press(Key::Char('s'));  // waiting already: ends the cover after one cycle, and is no S
  PollBattleKeys(v);
  EXPECT_EQ(v.settings.display_mode, 0);
  // Row 0 and column 0 are not saved: they keep what the cover screen left.
  for (int y = 1; y < 480; ++y) {
    for (int x = 1; x < 640; ++x) ASSERT_EQ(screen.Pixel(x, y), before[y * 640 + x]) << x << "," << y;
  }
  // The top-right pixel on row 0 keeps the cover screen's 0.
  EXPECT_EQ(screen.Pixel(639, 0), 0);
}

TEST_F(BattleTest, CoverScreenAndStealthSwitchDoNotChangeTheBattle) {
  // The same seeded click with and without keys for the polls.
  auto run = [](std::vector<Key> keys) {
    // Each run gets a fresh folder and machine with the default seed, so the keys are the only
    // difference between runs.
    ScratchDir dir;
    auto m = Machine::ForTest(dir.path());
    Vostrel v(*m);
    v.set_mode(DisplayMode::kText);
    for (int x = 1; x <= 40; ++x) v.battle.state().cell(x, 20) = 11;
    for (const Key key : keys) m->keyboard.Press(key);
    RunClick(v);
    return FieldHash(v.battle.state());
  };
  uint64_t plain = run({});
  // The 'x' ends the cover screen opened by Tab.
  EXPECT_EQ(run({keys::kTab, Key::Char('x')}), plain);
  EXPECT_EQ(run({Key::Char('s')}), plain);
}

}  // namespace
}  // namespace talvanor::testing
