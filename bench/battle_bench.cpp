// Whole battles over the demo armies of the game folder, against the floor:
// the work no battle can skip, two draws of the generator and the digit for
// every cell of every click. All per-cell figures count visited cells
// (clicks x 1600), and the whole battles of the rules library also run the
// floor beside them and report the ratio ("x_floor").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "battle/armies/load_armies.h"
#include "battle/rules/battle.h"
#include "battle/rules/compact_battle.h"
#include "battle/rules/random_digit.h"
#include "battle/shell/battle_loop.h"

namespace talvanor {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> DemoArmyPaths() {
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(TALVANOR_GAME_DIR)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".war" || ext == ".WAR") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

const std::vector<ArmyFile>& DemoArmies() {
  static const std::vector<ArmyFile> armies = [] {
    std::vector<ArmyFile> loaded;
    for (const fs::path& path : DemoArmyPaths()) {
      std::ifstream in(path, std::ios::binary);
      loaded.push_back(ArmyFile::FromBytes({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}));
    }
    return loaded;
  }();
  return armies;
}

// Battle number n: every ordered pairing in turn, and a fresh program's start
// state (a multiple of 256) for each.
struct Pairing {
  size_t south;
  size_t north;
  uint32_t start_state;
};
Pairing PairingOf(int64_t n, size_t armies) {
  const auto i = static_cast<size_t>(n) % armies;
  const size_t j = (i + 1 + static_cast<size_t>(n) / armies) % armies;
  return {i, j, static_cast<uint32_t>((1000 + n) * 256) & kRandomMask};
}

// The floor: per cell the two draws and the digit, nothing else.
uint32_t FloorClick(uint32_t& s) {
  uint32_t sum = 0;
  for (int cell = 0; cell < kFieldCells; ++cell) {
    s = CellRandomState(s);
    sum += static_cast<uint32_t>(RandomDigit(s));
  }
  return sum;
}

void ReportPerCell(benchmark::State& state, int64_t battles, double clicks) {
  state.counters["battles_per_s"] = benchmark::Counter(static_cast<double>(battles), benchmark::Counter::kIsRate);
  state.counters["clicks_per_battle"] = clicks / static_cast<double>(battles);
  state.counters["ns_per_cell"] =
      benchmark::Counter(clicks * kFieldCells, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The ratio to the floor, measured so that other work on the machine weighs
// on both alike: after every battle the floor's work for as many clicks runs
// at once, and the two add up their processor times apart.
class FloorRatio {
 public:
  // Times `battle` (which gives its clicks), then the floor for those clicks.
  template <typename Battle>
  double Time(benchmark::State& state, Battle battle) {
    const std::clock_t start = std::clock();
    const double clicks = battle();
    const std::clock_t battle_end = std::clock();
    state.PauseTiming();
    for (int click = 0; click < static_cast<int>(clicks); ++click) sum_ += FloorClick(s_);
    benchmark::DoNotOptimize(sum_);
    battle_ticks_ += battle_end - start;
    floor_ticks_ += std::clock() - battle_end;
    state.ResumeTiming();
    cells_ += clicks * kFieldCells;
    return clicks;
  }
  // floor_ns_per_cell, and x_floor: the battles' processor time over the floor's.
  void Report(benchmark::State& state) const {
    state.counters["floor_ns_per_cell"] = 1e9 * static_cast<double>(floor_ticks_) / CLOCKS_PER_SEC / cells_;
    state.counters["x_floor"] = static_cast<double>(battle_ticks_) / static_cast<double>(floor_ticks_);
  }

 private:
  uint32_t s_ = 0x50000;
  uint32_t sum_ = 0;
  std::clock_t battle_ticks_ = 0;
  std::clock_t floor_ticks_ = 0;
  double cells_ = 0;
};

void BM_ClickFloor(benchmark::State& state) {
  uint32_t s = 0x50000;
  for (auto _ : state) benchmark::DoNotOptimize(FloorClick(s));
  state.counters["ns_per_cell"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFieldCells,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClickFloor)->Unit(benchmark::kMicrosecond);

// Battles of every ordered demo pairing in turn, each timed against the
// floor: `play(armies, pairing)` plays one and gives its clicks.
template <typename Play>
void TimeDemoBattles(benchmark::State& state, Play play) {
  const auto& armies = DemoArmies();
  if (armies.size() < 2) {
    state.SkipWithError("no demo armies in the game folder; build the game first");
    return;
  }
  FloorRatio ratio;
  double clicks = 0;
  int64_t battles = 0;
  for (auto _ : state) {
    const Pairing p = PairingOf(battles, armies.size());
    clicks += ratio.Time(state, [&] { return play(armies, p); });
    ++battles;
  }
  ReportPerCell(state, battles, clicks);
  ratio.Report(state);
}

// A whole headless battle through the rules library (PlayBattle).
void BM_WholeBattle(benchmark::State& state) {
  TimeDemoBattles(state, [](const std::vector<ArmyFile>& armies, const Pairing& p) {
    const Outcome outcome = PlayBattle(armies[p.south], armies[p.north], p.start_state);
    benchmark::DoNotOptimize(outcome);
    return outcome.click_counter;
  });
}
BENCHMARK(BM_WholeBattle)->Unit(benchmark::kMillisecond);

// The same battles on the compact field, as odds and rankings play them:
// every pairing placed once, then played from each start state.
void BM_CompactBattle(benchmark::State& state) {
  struct Placed {
    Battle battle;
    std::optional<CompactField> compact;
  };
  std::vector<Placed> placed;  // [south x armies + north]
  for (const ArmyFile& south : DemoArmies()) {
    for (const ArmyFile& north : DemoArmies()) {
      Battle battle(south, north, 0);
      placed.push_back({battle, CompactField::Of(battle.state())});
    }
  }
  TimeDemoBattles(state, [&](const std::vector<ArmyFile>& armies, const Pairing& p) {
    const Placed& pairing = placed[p.south * armies.size() + p.north];
    const Outcome outcome = PlayPlacedBattle(pairing.battle, pairing.compact, p.start_state);
    benchmark::DoNotOptimize(outcome);
    return outcome.click_counter;
  });
}
BENCHMARK(BM_CompactBattle)->Unit(benchmark::kMillisecond);

// What watching costs: the same battles with an observer that does nothing,
// called through the observer interface as the battle program's is.
class IdleObserver final : public BattleObserver {
 public:
  void RowBegins(int) override {}
  void RowEnds(int) override {}
  void CellVisited(int, int) override {}
  bool StepBegins() override { return true; }
  void PieceMoved(int, int, int, int, float) override {}
  void MoverDestroyed(int, int) override {}
  void ShellFlies(int, int, bool) override {}
  void ShellHits(int, int, int, int) override {}
  void TargetDestroyed(int, int) override {}
  void SelfDestructs(int, int) override {}
  void NeighbourDestroyed(int, int) override {}
};

void BM_WholeBattleObserved(benchmark::State& state) {
  IdleObserver observer;
  BattleObserver& watcher = observer;
  TimeDemoBattles(state, [&](const std::vector<ArmyFile>& armies, const Pairing& p) {
    Battle battle(armies[p.south], armies[p.north], p.start_state);
    while (battle.RunClick(watcher) == Progress::kGoesOn) {
    }
    return battle.state().click_counter;
  });
}
BENCHMARK(BM_WholeBattleObserved)->Unit(benchmark::kMillisecond);

// A copy of the demo armies in a scratch folder (the program writes records).
class ArmyFolder {
 public:
  ArmyFolder() {
    path_ = fs::temp_directory_path() / ("talvanor-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(path_);
    for (const fs::path& army : DemoArmyPaths()) {
      fs::copy_file(army, path_ / army.filename());
      names_.push_back(army.filename().string());
    }
  }
  ~ArmyFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  const std::vector<std::string>& names() const { return names_; }

 private:
  fs::path path_;
  std::vector<std::string> names_;
};

// The battle program's whole battle in memory: stealth mode, speed 0, a
// headless machine with a virtual clock, loading, status and ending included.
void BM_ProgramBattle(benchmark::State& state) {
  static ArmyFolder folder;
  const auto& names = folder.names();
  if (names.size() < 2) {
    state.SkipWithError("no demo armies in the game folder; build the game first");
    return;
  }
  double clicks = 0;
  int64_t battles = 0;
  for (auto _ : state) {
    const Pairing p = PairingOf(battles, names.size());
    auto machine = Machine::ForTest(folder.path());
    Vostrel v(*machine);
    v.south_file = names[p.south];
    v.north_file = names[p.north];
    v.settings.display_mode = 2;
    v.settings.tournament_flag = 1;
    v.rng.set_state(p.start_state);
    PrepareBattleScreen(v);
    LoadArmies(v);
    try {
      for (;;) RunClick(v);
    } catch (const ProgramEnded&) {
    }
    clicks += v.battle.state().click_counter;
    ++battles;
  }
  ReportPerCell(state, battles, clicks);
}
BENCHMARK(BM_ProgramBattle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talvanor

BENCHMARK_MAIN();
