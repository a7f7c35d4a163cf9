// Paint fills: the turtle's slowest command, used by the pictures and, in
// player-made picture sets, as often as the author likes.
#include <benchmark/benchmark.h>

#include "platform/screen.h"
#include "platform/turtle.h"

namespace talvanor {
namespace {

// The whole 640 x 480 screen in one region, painted in turns with two colours.
void BM_PaintWholeScreen(benchmark::State& state) {
  Screen screen;
  screen.SetScreen(ScreenMode::kMain);
  const char* const paints[] = {"P1,15", "P2,15"};
  int turn = 0;
  for (auto _ : state) {
    screen.set_pen(320, 240);
    RunTurtle(screen, paints[turn]);
    turn ^= 1;
    benchmark::DoNotOptimize(screen.pixels());
  }
  state.counters["ns_per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * 640 * 480,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PaintWholeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talvanor
