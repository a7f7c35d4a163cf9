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
// the same figures in the same order as bench adds them. Each battle's points
// are kept too, for the armies' scores state by state.
LibrarySuiteScoring::Played LibrarySuiteScoring::Play(std::span<const ArmyFile> armies, const StateSet& states,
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
  // The army's points in each battle: the army is south in even pairings.
  std::vector<uint8_t> points(pairings.size() * static_cast<size_t>(states.size()));
  PlayControl with_points = control;
  with_points.battle_ended = [&points, &states](size_t p, int i, Ending ending) {
    const bool south_won = ending == Ending::kSouth || ending == Ending::kTimeSouth;
    const bool north_won = ending == Ending::kNorth || ending == Ending::kTimeNorth;
    const bool army_won = p % 2 == 0 ? south_won : north_won;
    const bool army_lost = p % 2 == 0 ? north_won : south_won;
    points[p * static_cast<size_t>(states.size()) + static_cast<size_t>(i)] =
        army_won ? kPointsForWin : (army_lost ? 0 : kPointsForDraw);
  };
  const std::vector<PairingResult> results = scorer_.Play(all, pairings, states, with_points);
  Played played;
  size_t next = 0;
  for (const auto& met : opponents) {
    SuiteResult result;
    std::vector<float> per_state(static_cast<size_t>(states.size()), 0.0f);
    for (size_t j = 0; j < 2 * met.size(); ++j, ++next) {
      (j % 2 == 0 ? result.as_south : result.as_north).push_back(results[next]);
      for (int i = 0; i < states.size(); ++i) per_state[i] += points[next * static_cast<size_t>(states.size()) + i];
    }
    // Points over the points of winning every battle of the state, 0-100.
    const double full = met.empty() ? 1 : 2.0 * kPointsForWin * static_cast<double>(met.size());
    for (float& s : per_state) s = static_cast<float>(100 * s / full);
    played.scores.push_back(result.Score());
    played.states.push_back(std::move(per_state));
  }
  return played;
}

std::vector<std::vector<float>> LibrarySuiteScoring::StateScores(std::span<const ArmyFile> armies,
                                                                 std::span<const uint16_t> states) {
  return Play(armies, StateSet::Listed({states.begin(), states.end()}), {}).states;
}

std::optional<ExactScore> LibrarySuiteScoring::Exact(const ArmyFile& army, const std::function<bool()>& stopping,
                                                     const std::function<void(double)>& progress) {
  PlayControl control;
  control.progress = [&progress](uint64_t done, uint64_t total) {
    progress(total ? static_cast<double>(done) / static_cast<double>(total) : 1);
  };
  control.stopping = stopping;
  try {
    Played played = Play(std::span(&army, 1), StateSet::Exact(), control);
    return ExactScore{played.scores[0], std::move(played.states[0])};
  } catch (const ScoringStopped&) {
    return std::nullopt;
  }
}

}  // namespace talvanor::wartool
