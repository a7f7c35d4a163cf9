// A headless tournament of many battles over generated armies whose codes
// include bad ones (NaN, infinities, negative, huge, fractional, the other
// side's codes): every battle ends without a failure, and the standings and
// the records inside the army files agree. TALVANOR_SOAK_BATTLES sets the
// size (60 by default; fuzz/soak.sh runs 1000).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "battle/rules/army_file.h"
#include "battle/shell/vostrel.h"
#include "platform/programs.h"
#include "tests/support/test_support.h"
#include "tournament/quorn/phase_files.h"
#include "tournament/quorn/quorn.h"
#include "tournament/quorn/settings.h"
#include "tournament/quorn/standings.h"

namespace talvanor {
namespace {

namespace fs = std::filesystem;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Codes an army file may hold: mostly empty cells and the 18 kinds, and now
// and then something no designer would write.
constexpr float kOddCodes[] = {kNaN, kInf, -kInf, -1, -50, -1e30f, 1e30f, 3.5f, 9.0001f, 0.5f,
                               19, 50, 59, 68, 100, 1e-40f, -0.0f, 16777217.0f};

std::vector<uint8_t> GenerateArmy(std::mt19937& random) {
  ArmyFile army;
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_int_distribution<int> kind(1, 18);
  std::uniform_int_distribution<size_t> odd(0, std::size(kOddCodes) - 1);
  for (float& cell : army.cells) {
    const int p = pick(random);
    cell = p < 55 ? 0.0f : p < 95 ? static_cast<float>(kind(random)) : kOddCodes[odd(random)];
  }
  // Most armies have a key piece somewhere; some have none, some several.
  if (pick(random) < 80) army.cells[std::uniform_int_distribution<int>(0, kArmyCells - 1)(random)] = 9;
  for (char& c : army.author) c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
  return army.ToBytes();
}

// Armies and battles per pairing for a round robin of at least `battles` battles.
std::pair<int, int> TournamentSize(int battles) {
  for (int armies = 2;; ++armies) {
    const int pairings = armies * (armies - 1) / 2;
    for (int per_pairing = 1; per_pairing <= quorn::kMaxBattles; ++per_pairing)
      if (pairings * per_pairing >= battles) return {armies, per_pairing};
  }
}

int SoakBattles() {
  const char* size = std::getenv("TALVANOR_SOAK_BATTLES");
  return size && std::atoi(size) > 0 ? std::atoi(size) : 60;
}

TEST(SoakTest, TournamentOverGeneratedArmiesStaysConsistent) {
  testing::ScratchDir dir;
  for (const auto& entry : fs::directory_iterator(TALVANOR_GAME_DIR))
    if (entry.path().extension() == ".grf") fs::copy_file(entry.path(), dir.path() / entry.path().filename());
  dir.Write("snd.dat", " 0 \r\n");

  const auto [armies, per_pairing] = TournamentSize(SoakBattles());
  std::mt19937 random(20260101);
  std::vector<std::string> names;
  for (int k = 1; k <= armies; ++k) {
    names.push_back("ARMY" + std::to_string(100 + k).substr(1) + ".WAR");
    const auto bytes = GenerateArmy(random);
    dir.Write(names.back(), std::string(bytes.begin(), bytes.end()));
  }
  dir.Write("quorn.cfg", "BATTLES " + std::to_string(per_pairing) + "\r\nMODE 2\r\n");

  MachineOptions options;
  options.external_programs = false;
  auto machine = Machine::ForTest(dir.path(), options);
  std::vector<std::string> failures;
  machine->programs.Register("vostrel", [&](Machine& m) {
    try {
      VostrelMain(m);
    } catch (const DosError& error) {
      failures.push_back(m.CommandTail() + ": " + error.what());
      throw;
    }
  });
  machine->programs.Register("quorn", QuornMain);

  machine->RunCommand("quorn");
  const int phases = quorn::LoadTournament(machine->files)->phases;
  // Every phase is fought out in one pass; a battle without a result would be
  // fought again and again, which the guard turns into a failure.
  for (int pass = 0; pass < phases + 1 && dir.Read("final.dat") == " 0 \r\n"; ++pass) {
    machine->RunCommand("trun.bat");
    machine->RunCommand("quorn continue");
  }
  EXPECT_EQ(failures, std::vector<std::string>{});
  ASSERT_EQ(dir.Read("final.dat"), " 1 \r\n");

  const quorn::Tournament t = *quorn::LoadTournament(machine->files);
  EXPECT_GE(static_cast<int>(t.battles.size()), SoakBattles());
  for (const quorn::ScheduledBattle& b : t.battles)
    EXPECT_TRUE(b.outcome != quorn::BattleResult::kPending && b.outcome != quorn::BattleResult::kVoid)
        << b.south << b.north;
  int all_wins = 0, all_losses = 0;
  for (const quorn::Standing& s : quorn::ComputeStandings(t)) {
    SCOPED_TRACE(s.army);
    EXPECT_EQ(s.wins + s.losses + s.draws, s.battles);
    EXPECT_EQ(s.battles, (armies - 1) * per_pairing);
    all_wins += s.wins;
    all_losses += s.losses;
    // The records in the army file began at 0 and count the same battles.
    const std::string bytes = dir.Read(s.army);
    ASSERT_EQ(bytes.size(), size_t(kArmyFileLength));
    const ArmyFile army = ArmyFile::FromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(army.wins, s.wins);
    EXPECT_EQ(army.losses, s.losses);
  }
  EXPECT_EQ(all_wins, all_losses);
  EXPECT_GT(all_wins, 0) << "no battle was decided";
}

}  // namespace
}  // namespace talvanor
