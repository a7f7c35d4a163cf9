// What wartool bench shows of one army against the members of a suite, from
// one run or from the parts of its shards merged: the text, --json and --csv.
#pragma once

#include <string>
#include <vector>

#include "wartool/commands/commands.h"
#include "wartool/scoring/scoring_library.h"

namespace talvanor::wartool {

struct BenchReport {
  std::string army;
  std::string author;
  std::string suite;                   // the suite's name as shown
  std::vector<std::string> opponents;  // the members the army met
  bool left_out = false;               // a member with the army's own cells was left out
  int states = kStartStates;           // the start states of every pairing (65536: exact)
  SuiteResult result;
};

// The text on standard output, and --json and --csv where given (one of
// them may be "-", standard output in place of the text).
void WriteBench(const BenchReport& report, const std::string& json, const std::string& csv, Console& console);

}  // namespace talvanor::wartool
