#include "designer/army_storage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/test_support.h"

namespace talvanor {
namespace {

std::string Bytes(const ArmyFile& army) {
  const auto bytes = army.ToBytes();
  return {bytes.begin(), bytes.end()};
}

ArmyFile Read(const testing::ScratchDir& dir, const std::string& name) {
  const std::string bytes = dir.Read(name);
  return ArmyFile::FromBytes({bytes.begin(), bytes.end()});
}

// The army as the designer opened it: 3 wins, 4 losses; a tournament in
// another terminal adds a battle before the player saves a new layout.
TEST(ArmySaveTest, KeepsTheBattlesFoughtSinceTheArmyWasOpened) {
  struct Case {
    const char* shown;
    bool own_file;
    float wins_after;
  };
  for (const Case c : {Case{"into the file it came from", true, 4}, Case{"over another army's file", false, 3}}) {
    testing::ScratchDir dir;
    DosFiles files(dir.path());
    ArmyFile opened;
    opened.wins = 3;
    opened.losses = 4;
    dir.Write("ARMY.WAR", Bytes(opened));
    ArmyFile meanwhile = opened;
    meanwhile.wins = 4;
    dir.Write("ARMY.WAR", Bytes(meanwhile));

    ArmyFile edited = opened;
    edited.cell(1, 1) = 9;
    edited.author = "New author" + std::string(11, ' ');
    ASSERT_EQ(SaveArmyFile(files, "ARMY.WAR", edited, c.own_file), std::nullopt) << c.shown;
    const ArmyFile saved = Read(dir, "ARMY.WAR");
    EXPECT_EQ(saved.cell(1, 1), 9) << c.shown;
    EXPECT_EQ(saved.author, edited.author) << c.shown;
    EXPECT_EQ(saved.wins, c.wins_after) << c.shown;
    EXPECT_EQ(saved.losses, 4) << c.shown;
  }
}

// A record update under way in another program (which holds the army file's
// lock) finishes before the save reads the record, and is kept.
TEST(ArmySaveTest, WaitsForARecordUpdateUnderWay) {
  testing::ScratchDir dir;
  ArmyFile army;
  army.wins = 3;
  dir.Write("ARMY.WAR", Bytes(army));
  const int battle = ::open((dir.path() / "ARMY.WAR").c_str(), O_RDWR);
  ASSERT_GE(battle, 0);
  ASSERT_EQ(::flock(battle, LOCK_EX), 0);
  std::thread designer([&] {
    DosFiles files(dir.path());
    EXPECT_EQ(SaveArmyFile(files, "ARMY.WAR", army, true), std::nullopt);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const float four = 4;
  unsigned char bytes[4];
  std::memcpy(bytes, &four, 4);
  ASSERT_EQ(::pwrite(battle, bytes, 4, kWinsOffset), 4);
  ::close(battle);  // the battle program's update is done
  designer.join();
  EXPECT_EQ(Read(dir, "ARMY.WAR").wins, 4);
}

// A record update that waited while the designer replaced the file goes into
// the new file, not the old one the rename left behind.
TEST(ArmySaveTest, ARecordUpdateWaitingForTheSaveLandsInTheSavedFile) {
  testing::ScratchDir dir;
  ArmyFile army;
  army.wins = 3;
  dir.Write("ARMY.WAR", Bytes(army));
  DosFiles battle(dir.path());
  battle.OpenForBytes("ARMY.WAR", 1);
  const int held = ::open((dir.path() / "ARMY.WAR").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);  // as the designer holds it while saving
  std::thread update([&] {
    battle.LockExclusive(1);
    battle.WriteFloatAt(1, kWinsOffset, battle.ReadFloatAt(1, kWinsOffset) + 1);
    battle.Close(1);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  army.cell(2, 2) = 9;
  dir.Write("ARMY.WAR.new", Bytes(army));
  std::filesystem::rename(dir.path() / "ARMY.WAR.new", dir.path() / "ARMY.WAR");
  ::close(held);
  update.join();
  const ArmyFile after = Read(dir, "ARMY.WAR");
  EXPECT_EQ(after.cell(2, 2), 9);
  EXPECT_EQ(after.wins, 4);
}

}  // namespace
}  // namespace talvanor
