// A battle program on a headless machine with a virtual clock in a scratch
// directory: tests set a few cells and engine variables and run a rule or a
// click with the program watching.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "battle/rules/army_file.h"
#include "tests/battle/rules/generated_army.h"
#include "tests/battle/rules/rules_fixture.h"
#include "battle/shell/vostrel.h"
#include "platform/image_file.h"
#include "platform/machine.h"
#include "tests/support/test_support.h"

namespace talvanor::testing {

// The bytes of an army file as the designer writes it.
inline std::string ArmyBytes(const ArmyFile& army) {
  std::vector<uint8_t> bytes = army.ToBytes();
  return std::string(bytes.begin(), bytes.end());
}

class BattleTest : public ::testing::Test {
 protected:
  // A relative trace path is taken inside the test's folder.
  explicit BattleTest(MachineOptions options = {})
      : machine_(Machine::ForTest(dir_.path(), InFolder(options))), v(*machine_) {
    v.set_mode(DisplayMode::kStealth);
    v.south_file = "SOUTH.WAR";
    v.north_file = "NORTH.WAR";
    UseTestSprites();
  }

  // Solid 10 x 10 sprites, colour = file number mod 16, so that tests can see
  // what was put where without the game's picture files.
  void UseTestSprites() {
    Screen scratch;
    for (int number : {0, 100, 101, 102, 103, 104}) MakeSprite(scratch, number);
    for (int code = 1; code <= 18; ++code) {
      MakeSprite(scratch, code);
      MakeSprite(scratch, code + 50);
    }
  }
  void MakeSprite(Screen& scratch, int number) {
    scratch.DrawBox(At(0, 0), At(9, 9), number % 16, true);
    scratch.GetImage(At(0, 0), At(9, 9), v.sprites.slot(number));
  }

  MachineOptions InFolder(MachineOptions options) const {
    if (!options.trace_path.empty() && std::filesystem::path(options.trace_path).is_relative()) {
      options.trace_path = (dir_.path() / options.trace_path).string();
    }
    return options;
  }

  BattleState& b() { return v.battle.state(); }
  float& cell(int x, int y) { return v.battle.state().cell(x, y); }
  void Act(float code, int x, int y, float digit) { SetActor(b(), code, x, y, digit); }
  // A four-quarter picture STEM01.grf .. STEM04.grf in one colour.
  void WriteQuadrantPicture(const std::string& stem, int colour) {
    Screen scratch;
    scratch.DrawBox(At(0, 0), At(319, 239), colour, true);
    std::vector<uint16_t> words(Screen::ImageWords(320, 240));
    scratch.GetImage(At(0, 0), At(319, 239), words);
    std::vector<uint8_t> bytes = EncodeImageFile(words);
    for (int i = 1; i <= 4; ++i) {
      dir_.Write(stem + "0" + std::to_string(i) + ".grf", std::string(bytes.begin(), bytes.end()));
    }
  }
  // What the battle program needs in its folder: sprites, sound setting,
  // battle and report pictures.
  void WriteGameFiles() {
    Screen scratch;
    scratch.DrawBox(At(0, 0), At(9, 9), 6, true);
    std::vector<uint16_t> words(Screen::ImageWords(10, 10));
    scratch.GetImage(At(0, 0), At(9, 9), words);
    std::vector<uint8_t> bytes = EncodeImageFile(words);
    auto write_sprite = [&](int number) {
      char name[16];
      std::snprintf(name, sizeof name, "grf%03d.grf", number);
      dir_.Write(name, std::string(bytes.begin(), bytes.end()));
    };
    for (int number : {0, 100, 101, 102, 103, 104}) write_sprite(number);
    for (int code = 1; code <= 18; ++code) {
      write_sprite(code);
      write_sprite(code + 50);
    }
    dir_.Write("snd.dat", " 0 \r\n");
    WriteQuadrantPicture("batscr", 2);
    WriteQuadrantPicture("backgr", 1);
  }
  float ReadRecord(const std::string& name, int64_t offset) {
    std::string bytes = dir_.Read(name);
    if (bytes.size() < static_cast<size_t>(offset + 4)) return 0;
    float value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
  }

  ScratchDir dir_;
  std::unique_ptr<Machine> machine_;
  Vostrel v;
};

}  // namespace talvanor::testing
