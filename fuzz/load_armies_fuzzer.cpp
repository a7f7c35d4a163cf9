// LoadArmies on two fuzzed army files (the input split at "\n--\n": south,
// then north), then a few clicks of the battle in stealth mode as a
// tournament battle. Battle endings, which write the records and results.dat,
// count as normal endings.
#include "battle/armies/load_armies.h"
#include "battle/shell/battle_loop.h"
#include "fuzz/fuzz_support.h"

using namespace talvanor;

namespace {
constexpr int kClicks = 3;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitInput(fuzz::AsText(data, size), 2);
  const auto machine = fuzz::FreshMachine();
  fuzz::WriteFile(machine->files.directory(), "south.war", parts[0]);
  fuzz::WriteFile(machine->files.directory(), "north.war", parts[1].empty() ? parts[0] : parts[1]);
  Vostrel v(*machine);
  v.settings.display_mode = 2;
  v.settings.tournament_flag = 1;
  v.south_file = "SOUTH.WAR";
  v.north_file = "NORTH.WAR";
  fuzz::AsProgram([&] {
    LoadArmies(v);
    for (int click = 0; click < kClicks; ++click) RunClick(v);
  });
  return 0;
}
