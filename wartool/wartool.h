// The army file tool: builds .war files from text layouts, shows them as text
// and resets their records.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace talvanor::wartool {

extern const char kUsage[];

// Runs one command ("make", "show" or "reset" and its arguments, without the
// program name). Gives the exit status: 0 done, 1 failed, 2 bad usage.
int RunWartool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace talvanor::wartool
