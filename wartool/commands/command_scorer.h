// The scorer of one command: the state set its options ask for, every core
// (or -j), and the progress line on a terminal, cleared before results print.
#pragma once

#include <span>
#include <vector>

#include "wartool/commands/commands.h"
#include "wartool/outputs/progress_line.h"
#include "wartool/scoring/scoring_library.h"

namespace talvanor::wartool {

// The state set of --sample N (0: exact); throws InputError for a bad N.
StateSet StatesOf(const PlayOptions& play);

class CommandScorer {
 public:
  CommandScorer(Console& console, const PlayOptions& play);

  const StateSet& states() const { return states_; }
  const Scorer& scorer() const { return scorer_; }
  // `task` says on the progress line what the battles are for.
  std::vector<PairingResult> Play(std::span<const ArmyFile> armies, std::span<const Pairing> pairings,
                                  const std::string& task);
  SuiteResult PlaySuite(const ArmyFile& army, std::span<const ArmyFile> suite, const std::string& task);

 private:
  PlayControl Control();

  ProgressLine line_;
  StateSet states_;
  Scorer scorer_;
};

}  // namespace talvanor::wartool
