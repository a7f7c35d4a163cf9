#include "wartool/scoring/suite_scoring.h"

#include <utility>

namespace talvanor::wartool {

LibrarySuiteScoring::LibrarySuiteScoring(std::vector<ArmyFile> suite, int threads)
    : suite_(std::move(suite)), scorer_(threads) {}

std::vector<size_t> LibrarySuiteScoring::Opponents(const ArmyFile& army) const {
  std::vector<size_t> opponents;
  for (size_t i = 0; i < suite_.size(); ++i) {
    if (suite_[i].cells != army.cells) opponents.push_back(i);
  }
  return opponents;
}

// Every army's battles in one work queue, so that all cores stay busy to the
// end; each army's score is then taken over its own opponents in suite order,
// the same figures in the same order as bench adds them.
std::vector<double> LibrarySuiteScoring::Scores(std::span<const ArmyFile> armies, const StateSet& states,
                                                const PlayControl& control) {
  const int m = static_cast<int>(suite_.size());
  std::vector<ArmyFile> all(suite_.begin(), suite_.end());
  all.insert(all.end(), armies.begin(), armies.end());
  std::vector<Pairing> pairings;
  std::vector<std::vector<size_t>> opponents;
  for (int a = 0; a < static_cast<int>(armies.size()); ++a) {
    opponents.push_back(Opponents(armies[a]));
    for (const size_t i : opponents.back()) {
      pairings.push_back({m + a, static_cast<int>(i)});
      pairings.push_back({static_cast<int>(i), m + a});
    }
  }
  const std::vector<PairingResult> results = scorer_.Play(all, pairings, states, control);
  std::vector<double> scores;
  size_t next = 0;
  for (const auto& met : opponents) {
    SuiteResult result;
    for (size_t j = 0; j < met.size(); ++j) {
      result.as_south.push_back(results[next++]);
      result.as_north.push_back(results[next++]);
    }
    scores.push_back(result.Score());
  }
  return scores;
}

std::vector<double> LibrarySuiteScoring::SampleScores(std::span<const ArmyFile> armies, const StateSample& sample) {
  std::vector<uint16_t> numbers;
  for (int i = 0; i < sample.count; ++i) numbers.push_back(static_cast<uint16_t>(sample.StateNumber(i)));
  return Scores(armies, StateSet::Listed(std::move(numbers)), {});
}

std::optional<double> LibrarySuiteScoring::ExactScore(const ArmyFile& army, const std::function<bool()>& stopping,
                                                      const std::function<void(double)>& progress) {
  PlayControl control;
  control.progress = [&progress](uint64_t done, uint64_t total) {
    progress(total ? static_cast<double>(done) / static_cast<double>(total) : 1);
  };
  control.stopping = stopping;
  try {
    return Scores(std::span(&army, 1), StateSet::Exact(), control)[0];
  } catch (const ScoringStopped&) {
    return std::nullopt;
  }
}

}  // namespace talvanor::wartool
