// Work that grows with outside input must grow in proportion to it: each
// benchmark runs at a small and a ten or sixteen times larger size and reports
// the time per unit, which stays level when the work is linear (the small
// size is the floor the large one is measured against).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "guide/manual.h"
#include "platform/machine.h"
#include "tournament/quorn/phase_files.h"
#include "tournament/quorn/quorn.h"
#include "tournament/quorn/tournament.h"

namespace talvanor {
namespace {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("talvanor-bench-" + std::to_string(random()));
    fs::create_directory(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// `quorn continue` after every phase but the last is fought: the round robin
// of `armies` armies, two battles per pairing (armies x (armies - 1) battles).
void BM_QuornContinue(benchmark::State& state) {
  const int armies = static_cast<int>(state.range(0));
  TempFolder folder;
  std::vector<std::string> names;
  for (int i = 0; i < armies; ++i) {
    names.push_back(std::to_string(10000 + i).append(".WAR"));
    std::ofstream(folder.path() / names.back()) << "army";
  }
  quorn::Tournament t = quorn::NewTournament(names, 2, 2);
  for (auto& battle : t.battles)
    if (battle.phase < t.phases) battle.outcome = quorn::BattleResult::kSouthWon;
  auto machine = Machine::ForTest(folder.path());
  machine->set_command_tail("CONTINUE");
  for (auto _ : state) {
    state.PauseTiming();
    quorn::SaveTournament(machine->files, t);
    state.ResumeTiming();
    QuornMain(*machine);
  }
  state.counters["battles"] = static_cast<double>(t.battles.size());
  state.counters["per_battle"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(t.battles.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QuornContinue)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond);

// The guide wrapping one long line of short words to the screen's width.
void BM_WrapLongLine(benchmark::State& state) {
  const auto length = static_cast<size_t>(state.range(0));
  std::string line;
  while (line.size() < length) line += "word ";
  for (auto _ : state) benchmark::DoNotOptimize(WrapLine(line, 80));
  state.counters["per_char"] = benchmark::Counter(static_cast<double>(state.iterations()) * line.size(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WrapLongLine)->Arg(1 << 20)->Arg(1 << 24)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talvanor
