// The army file tool: builds .war files from text layouts, shows them as text
// and resets their records; gives the odds of pairings, ranks armies and
// scores them against benchmark suites.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace talvanor::wartool {

extern const char kUsage[];

// Runs one command and its arguments (without the program name). Gives the
// exit status: 0 done, 1 failed (also when `out` could not take the
// results), 2 bad usage or bad input. `progress`: err is
// a terminal that shows the progress line of long commands.
int RunWartool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               bool progress = false);

}  // namespace talvanor::wartool
