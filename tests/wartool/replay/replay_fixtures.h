// Battles for the replay tests: demo armies and generated ones, and the field
// as the battle program itself draws it, click by click.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/armies/load_armies.h"
#include "battle/view/field_view.h"
#include "screenkit/pictures.h"
#include "tests/battle/battle_fixture.h"
#include "wartool/armies/army_inputs.h"
#include "wartool/replay/field_tiles.h"
#include "wartool/scoring/scoring_library.h"

namespace talvanor::wartool::testing {

inline ArmyFile DemoArmy(const std::string& name) {
  return LoadArmy(std::string(TALVANOR_GAME_DIR) + "/" + name).army;
}

inline const FieldTiles& GameTiles() {
  static const FieldTiles tiles = FieldTiles::FromGameFolder(TALVANOR_GAME_DIR);
  return tiles;
}

struct BattleCase {
  std::string name;
  ArmyFile south;
  ArmyFile north;
  uint32_t start_state;
};

// Victories of either side and a battle that runs to the time limit.
inline std::vector<BattleCase> BattleCases() {
  return {
      {"balanced-fortress", DemoArmy("balanced.war"), DemoArmy("fortress.war"), StartState(31337)},
      {"hunters-kamikaze", DemoArmy("hunters.war"), DemoArmy("kamikaze.war"), StartState(1234)},
      {"gunline-phalanx", DemoArmy("gunline.war"), DemoArmy("phalanx.war"), StartState(40000)},
      {"phalanx-fortress to the time limit", DemoArmy("phalanx.war"), DemoArmy("fortress.war"),
       StartState(*StartOfSeedText("0.00"))},
      {"generated", talvanor::testing::GeneratedArmy(1), talvanor::testing::GeneratedArmy(2), StartState(7)},
  };
}

// The battle program in display mode 0 with the game's own pictures, drawing
// the battle with its own field view; Field() is what its screen shows.
class GameDrawing : public talvanor::testing::BattleTest {
 protected:
  void Start(const BattleCase& c) {
    v.set_mode(DisplayMode::kPictures);
    const auto game = Machine::ForTest(TALVANOR_GAME_DIR);
    LoadSprites(*game, v.sprites);
    dir_.Write("SOUTH.WAR", talvanor::testing::ArmyBytes(c.south));
    dir_.Write("NORTH.WAR", talvanor::testing::ArmyBytes(c.north));
    LoadArmies(v);
    v.battle = Battle(c.south, c.north, c.start_state);
  }
  // One click drawn by the battle program; false once the battle is over.
  bool Click() {
    if (v.battle.over()) return false;
    FieldView view(v);
    v.battle.RunClick(view);
    return true;
  }
  std::vector<uint8_t> Field() const {
    std::vector<uint8_t> pixels;
    for (int y = 35; y < 35 + kFieldPixels; ++y) {
      for (int x = 110; x < 110 + kFieldPixels; ++x) pixels.push_back(v.m.screen.Pixel(x, y));
    }
    return pixels;
  }
};

}  // namespace talvanor::wartool::testing
