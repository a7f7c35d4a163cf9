// The climb of a `wartool evolve` run as a small chart in the game's look:
// the best exact suite score over the minutes of the run, a step at every
// confirmed improvement, and the archive's armies where they were found.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "wartool/evolver/evolver.h"

namespace talvanor::wartool {

struct ClimbChartTitle {
  std::string army;   // the start army's file name
  std::string against;  // "the suite standard", "the hill ladder"
  uint64_t seed = 0;
};

// Throws OutputError when the file cannot be written.
void WriteClimbChart(const std::filesystem::path& path, const EvolveResult& result, const ClimbChartTitle& title);

}  // namespace talvanor::wartool
