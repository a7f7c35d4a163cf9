// Whole battles in memory: stealth mode, speed 0, headless machine with a
// virtual clock, over the demo armies of the game folder. The floor is the
// work no battle can skip: two random numbers and a digit for every cell.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "battle/armies/load_armies.h"
#include "battle/engine/engine.h"
#include "battle/shell/battle_loop.h"
#include "platform/number_format.h"

namespace talvanor {
namespace {

namespace fs = std::filesystem;

// A copy of the demo armies in a scratch folder (battles write their records).
class ArmyFolder {
 public:
  ArmyFolder() {
    path_ = fs::temp_directory_path() / ("talvanor-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(path_);
    for (const auto& entry : fs::directory_iterator(TALVANOR_GAME_DIR)) {
      std::string ext = entry.path().extension().string();
      if (ext == ".war" || ext == ".WAR") {
        fs::copy_file(entry.path(), path_ / entry.path().filename());
        armies_.push_back(entry.path().filename().string());
      }
    }
    std::sort(armies_.begin(), armies_.end());
  }
  ~ArmyFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  const std::vector<std::string>& armies() const { return armies_; }

 private:
  fs::path path_;
  std::vector<std::string> armies_;
};

ArmyFolder& Folder() {
  static ArmyFolder folder;
  return folder;
}

// One battle; gives the number of clicks it ran.
float RunOneBattle(const fs::path& folder, const std::string& south, const std::string& north, double seed) {
  auto machine = Machine::ForTest(folder);
  Vostrel v(*machine);
  v.south_file = south;
  v.north_file = north;
  v.settings.display_mode = 2;
  v.settings.tournament_flag = 1;
  v.rng.SeedRandom(seed);
  PrepareBattleScreen(v);
  LoadArmies(v);
  try {
    for (;;) RunClick(v);
  } catch (const ProgramEnded&) {
  }
  return v.battle.click_counter;
}

void BM_WholeBattle(benchmark::State& state) {
  ArmyFolder& folder = Folder();
  const auto& armies = folder.armies();
  if (armies.size() < 2) {
    state.SkipWithError("no demo armies in the game folder; build the game first");
    return;
  }
  double clicks = 0;
  int64_t battles = 0;
  for (auto _ : state) {
    size_t i = static_cast<size_t>(battles) % armies.size();
    size_t j = (i + 1 + static_cast<size_t>(battles / armies.size())) % armies.size();
    clicks += RunOneBattle(folder.path(), armies[i], armies[j], 1000.0 + battles);
    ++battles;
  }
  state.counters["battles_per_s"] = benchmark::Counter(static_cast<double>(battles), benchmark::Counter::kIsRate);
  state.counters["clicks_per_battle"] = clicks / static_cast<double>(battles);
  state.counters["ns_per_cell"] =
      benchmark::Counter(clicks * kFieldCells, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeBattle)->Unit(benchmark::kMillisecond);

// The unavoidable work of one click: 1600 cells, two random numbers and a digit each.
void BM_ClickFloor(benchmark::State& state) {
  Rng rng;
  int sum = 0;
  for (auto _ : state) {
    for (int cell = 0; cell < kFieldCells; ++cell) {
      float r1 = rng.Random();
      sum += TenthsDigit(rng.RandomOf(r1));
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["ns_per_cell"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFieldCells,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClickFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talvanor

BENCHMARK_MAIN();
