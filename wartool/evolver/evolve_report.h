// What `wartool evolve` tells the player: the progress line, the climb log
// and the closing summary.
#pragma once

#include <string>
#include <vector>

#include "wartool/evolver/evolver.h"
#include "wartool/outputs/progress_line.h"

namespace talvanor::wartool {

// The progress line: generation, changed armies tried and scored exactly, the
// best exact score and its gain, an exact score under way, the time left.
std::string EvolveProgressText(const EvolveStatus& status);

// The climb log: a comment line naming the columns, then one line per point.
std::string ClimbLogHeader();
std::string ClimbLogLine(const ClimbPoint& point);

// A score as the log and the summary print it.
std::string ScoreText(double score);

}  // namespace talvanor::wartool
