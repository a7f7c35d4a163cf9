/*
 * Builds what a command plays its battles with: the start-state set from --sample, a Scorer with
 * the -j thread count, and a progress line on the error stream. Play and PlaySuite name the task
 * on the line, pass the scorer a callback that redraws it, and clear it once the results return,
 * so whatever the command prints next starts on an empty line.
 */
#include "wartool/commands/command_scorer.h"

#include <stdexcept>

#include "wartool/armies/army_inputs.h"

namespace talvanor::wartool {

StateSet StatesOf(const PlayOptions& play) {
  // The thread count is checked here because StatesOf runs in the initializer list before scorer_
  // is built.
  if (play.threads < 0) throw InputError("-j needs a positive number of threads");
  if (play.sample == 0) return StateSet::Exact();
  try {
    return StateSet::Sample(play.sample);
  } catch (const std::invalid_argument& e) {
    throw InputError(std::string("--sample: ") + e.what());
  }
}

CommandScorer::CommandScorer(Console& console, const PlayOptions& play)
    : line_(console.err, console.progress),
      states_(StatesOf(play)),
      scorer_(play.threads) {}

PlayControl CommandScorer::Control() {
  PlayControl control;
  control.progress = [this](uint64_t done, uint64_t total) { line_.Update(done, total); };
  return control;
}

std::vector<PairingResult> CommandScorer::Play(std::span<const ArmyFile> armies, std::span<const Pairing> pairings,
                                               const std::string& task) {
  line_.set_task(task);
  auto results = scorer_.Play(armies, pairings, states_, Control());
  line_.Clear();
  return results;
}

SuiteResult CommandScorer::PlaySuite(const ArmyFile& army, std::span<const ArmyFile> suite, const std::string& task) {
  line_.set_task(task);
  auto result = ScoreAgainstSuite(scorer_, army, suite, states_, Control());
  line_.Clear();
  return result;
}

}  // namespace talvanor::wartool
