// Whole seeded battles of the real program, compared through their traces.
#include <fstream>
#include <sstream>

#include "battle/armies/load_armies.h"
#include "battle/shell/battle_loop.h"
#include "platform/number_format.h"
#include "platform/programs.h"
#include "tests/battle/battle_fixture.h"

namespace talvanor::testing {
namespace {

// Shared by every program run in these tests and by LibraryTrace, so their traces can match.
constexpr double kSeed = 4242.5;

class BattleRunTest : public BattleTest {
 protected:
  BattleRunTest() : BattleTest(Options()) {
    // Sprites, snd.dat and the battle and report pictures, plus two generated armies for the runs.
    WriteGameFiles();
    dir_.Write("ALPHA.WAR", ArmyBytes(GeneratedArmy(1)));
    dir_.Write("BRAVO.WAR", ArmyBytes(GeneratedArmy(2)));
  }
  static MachineOptions Options() {
    MachineOptions options;
    options.seed = kSeed;
    options.trace_path = "battle.trace";
    return options;
  }
  std::string Trace() { return dir_.Read("battle.trace"); }
  // The program run with `raw` on a fresh machine in the same folder.
  std::string RunProgramWith(const std::string& raw) {
    // Removing the old trace makes Trace return only this run's lines.
    std::filesystem::remove(dir_.path() / "battle.trace");
    // A fresh machine with the same seed. InFolder puts the relative trace path inside the test
    // folder.
    auto machine = Machine::ForTest(dir_.path(), InFolder(Options()));
    machine->set_command_tail(MakeCommandTail(raw));
    Vostrel program(*machine);
    // ProgramEnded is how a program run ends, so it is caught and ignored here.
    try {
      ProgramStart(program);
    } catch (const ProgramEnded&) {
    }
    return Trace();
  }
};

// The record changes the files, so each run starts from the same armies.
TEST_F(BattleRunTest, SameTraceInEveryDisplayModeAndAtEverySpeed) {
  std::string alpha = dir_.Read("ALPHA.WAR");
  std::string bravo = dir_.Read("BRAVO.WAR");
  std::string first;
  // The third word is 0 or 2500 and the fourth is display mode 2, 1 or 0. All five runs must give
  // the same trace.
  for (const char* words : {"alpha.war bravo.war 0 2 1", "alpha.war bravo.war 0 1 1", "alpha.war bravo.war 0 0 1",
                            "alpha.war bravo.war 2500 0 1", "alpha.war bravo.war 2500 2 1"}) {
    // The previous run's record changed both files, so the original bytes are written back first.
    dir_.Write("ALPHA.WAR", alpha);
    dir_.Write("BRAVO.WAR", bravo);
    std::string trace = RunProgramWith(words);
    if (first.empty()) {
      first = trace;
      // rfind with position 0 matches only at the start, so this checks that the trace begins with
      // the start line.
      EXPECT_EQ(trace.rfind("start south ALPHA.WAR north BRAVO.WAR\n", 0), 0u) << trace.substr(0, 80);
      EXPECT_NE(trace.find("\nend "), std::string::npos);
    } else {
      EXPECT_EQ(trace, first) << words;
    }
  }
}

// The trace the rules alone give for the same armies and seed: every click's
// scores and field, and the ending.
std::string LibraryTrace(const ArmyFile& south, const ArmyFile& north, double seed) {
  Rng generator;
  // Seeding through Rng and passing its state gives the Battle the same random numbers as the
  // program run with kSeed.
  generator.SeedRandom(seed);
  Battle battle(south, north, generator.state());
  auto line = [&battle](std::string_view head) {
    const BattleState& b = battle.state();
    char hash[17];
    // 16 hex digits plus the terminating NUL fill the 17 bytes.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(FieldHash(b)));
    return std::string(head) + CompactNumber(b.click_counter) + " north " + CompactNumber(b.north_score) +
           " south " + CompactNumber(b.south_score) + " field " + hash + "\n";
  };
  std::string trace;
  for (;;) {
    const Progress progress = battle.RunClick();
    const std::optional<Ending> ending = battle.ending();
    // A click line is written while the battle goes on, and also before an ending other than north
    // or south. After a north or south win only the end line follows.
    if (progress == Progress::kGoesOn || (ending && *ending != Ending::kNorth && *ending != Ending::kSouth)) {
      trace += line("click ");
    }
    // The end line names the ending and the click counter. A stopped battle is expected to have an
    // ending set.
    if (progress != Progress::kGoesOn) return trace + line("end " + std::string(EndingName(*ending)) + " click ");
  }
}

TEST_F(BattleRunTest, TheProgramFightsTheLibrarysBattles) {
  for (int variant = 3; variant <= 8; ++variant) {
    const ArmyFile south = GeneratedArmy(variant);
    // The north army is variant*3%7+1: variant 3 gives 3, the same army on both sides, and variant
    // 4 gives 12%7+1 = 6.
    const ArmyFile north = GeneratedArmy(variant * 3 % 7 + 1);
    dir_.Write("SOUTH.WAR", ArmyBytes(south));
    dir_.Write("NORTH.WAR", ArmyBytes(north));
    // Even variants run in display mode 0 and odd ones in mode 2.
    const char* mode = variant % 2 == 0 ? "0" : "2";
    const std::string trace = RunProgramWith(std::string("south.war north.war 0 ") + mode + " 1");
    EXPECT_EQ(trace, "start south SOUTH.WAR north NORTH.WAR\n" + LibraryTrace(south, north, kSeed))
        << "armies " << variant << ", display mode " << mode;
  }
}

TEST_F(BattleRunTest, QuitKeyEndsTheLoopAfterTheClick) {
  v.south_file = "ALPHA.WAR";
  v.north_file = "ALPHA.WAR";
  v.rng.SeedRandom(kSeed);
  PrepareBattleScreen(v);
  LoadArmies(v);
  // Cells are cleared after loading, so no poll during a step takes the Q. The loop reads it after
  // the click.
  v.battle.state().cells.fill(0);  // nothing steps, so no poll takes the key
  machine_->keyboard.Press(Key::Char('Q'));
  EXPECT_THROW(RunBattleLoop(v), ProgramEnded);
  std::string trace = Trace();
  EXPECT_NE(trace.find("click 1 north 0 south 0"), std::string::npos) << trace;
  // The loop quits after click 1 and records the ending "quit".
  EXPECT_NE(trace.find("end quit click 1 "), std::string::npos) << trace;
}

TEST_F(BattleRunTest, ReplaysTheGoldenBattle) {
  std::string trace = RunProgramWith("alpha.war bravo.war 0 2 1");
  std::filesystem::path golden = std::filesystem::path(TALVANOR_SOURCE_DIR) / "tests/battle/golden/generated.trace";
  // With TALVANOR_UPDATE_GOLDEN set, this run's trace is written to the golden file before the
  // comparison, so the test checks only the write.
  if (std::getenv("TALVANOR_UPDATE_GOLDEN")) {
    std::ofstream(golden, std::ios::binary) << trace;
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << golden << " (run with TALVANOR_UPDATE_GOLDEN=1 to record it)";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(trace, expected.str());
}

TEST_F(BattleRunTest, DamagedArmyFilesFightByTheRules) {
  // Garbage bytes, a short file and a huge code: the battle still ends.
  std::string garbage;
  // A byte pattern (i*131+7)%256 fills JUNK.WAR, and SHORT.WAR holds its first 700 bytes.
  for (int i = 0; i < 20000; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
  dir_.Write("JUNK.WAR", garbage);
  dir_.Write("SHORT.WAR", garbage.substr(0, 700));
  // Each run mixes the two damaged files on the two sides with a different display mode.
  for (const char* words : {"junk.war short.war 0 2 1", "short.war junk.war 0 0 1", "junk.war junk.war 0 1 1"}) {
    std::string trace = RunProgramWith(words);
    EXPECT_NE(trace.find("\nend "), std::string::npos) << words;
  }
}

}  // namespace
}  // namespace talvanor::testing
