// The rules' own work for one battle: the battle a tournament battle process
// fights from the same armies and seed, played with no observer and timed in
// processor time. The speed script adds it to the start floor.
//   talvanor_rules_floor SOUTH.WAR NORTH.WAR SEED
// prints "MS_PER_BATTLE CLICKS".
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle/rules/battle.h"
#include "platform/random.h"

namespace {

using talvanor::ArmyFile;

ArmyFile ReadArmy(const char* name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "talvanor_rules_floor: cannot read %s\n", name);
    std::exit(1);
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ArmyFile::FromBytes(bytes);
}

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: talvanor_rules_floor SOUTH.WAR NORTH.WAR SEED\n");
    return 2;
  }
  const ArmyFile south = ReadArmy(argv[1]);
  const ArmyFile north = ReadArmy(argv[2]);
  // The battle program seeds its generator from the seed as a single.
  talvanor::Rng rng;
  rng.SeedRandom(static_cast<float>(std::stod(argv[3])));
  const uint32_t start_state = rng.state();

  // Enough battles for a tenth of a second of work.
  const double start = ProcessorSeconds();
  int battles = 0;
  talvanor::Outcome outcome{};
  do {
    outcome = talvanor::PlayBattle(south, north, start_state);
    ++battles;
  } while (ProcessorSeconds() - start < 0.1);
  std::printf("%.4f %d\n", 1000 * (ProcessorSeconds() - start) / battles, static_cast<int>(outcome.click_counter));
  return 0;
}
