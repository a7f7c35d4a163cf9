// What `wartool evolve` tells the player: the progress line, the log and the
// closing summary.
#pragma once

#include <string>
#include <vector>

#include "wartool/evolver/evolver.h"
#include "wartool/outputs/progress_line.h"

namespace talvanor::wartool {

// The progress line: rounds, changed armies decided, kept by the paired test
// and scored exactly, the best exact score and its gain, the estimate of the
// army being improved, an exact score under way, the time left.
std::string EvolveProgressText(const EvolveStatus& status);

// The first line of the log; every event follows on a line of its own.
std::string EvolveLogHeader();

// A score as the log and the summary print it.
std::string ScoreText(double score);

}  // namespace talvanor::wartool
