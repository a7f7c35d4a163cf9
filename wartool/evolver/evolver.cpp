#include "wartool/evolver/evolver.h"

#include <algorithm>
#include <utility>

#include "wartool/evolver/army_mutation.h"

namespace talvanor::wartool {

namespace {

// One run of the search. A challenger climbs from the best army on samples:
// each generation screens changed copies of it on a fresh sample of start
// states, and the best copy that beats it there takes its place. When the
// screening has cost about as much as an exact score, a challenger that also
// beats the best army on a larger sample is scored exactly; it becomes the
// best army only if it is exactly better, and otherwise the climb starts
// again from the best army. So does the last challenger when the run ends by
// its count of generations.
class Search {
 public:
  Search(SuiteScoring& scoring, const EvolveSettings& settings, const std::function<double()>& seconds_now,
         const std::function<bool()>& stop, EvolveObserver& observer)
      : scoring_(scoring),
        settings_(settings),
        seconds_now_(seconds_now),
        stop_(stop),
        observer_(observer),
        random_(settings.seed) {}

  EvolveResult Run(const ArmyFile& start) {
    EvolveResult result;
    result.best = start;
    result.best.wins = 0;
    result.best.losses = 0;
    const std::optional<double> start_score = Exact(result.best);
    if (start_score) {
      status_.start_score = status_.best_score = start_score;
      AddClimb(result, result.best);
      Climb(result);
    }
    status_.seconds = seconds_now_();
    status_.exact_done.reset();
    result.status = status_;
    result.stopped = stop_();
    return result;
  }

 private:
  bool OutOfTime() const { return settings_.seconds && seconds_now_() >= *settings_.seconds; }
  bool Stopping() const { return stop_() || OutOfTime(); }
  bool Done() const {
    return Stopping() || (settings_.generations && status_.generation >= *settings_.generations);
  }

  void Climb(EvolveResult& result) {
    ArmyFile challenger = result.best;
    int64_t screened = 0;  // army-states scored since the last exact score
    const auto exact_cost = static_cast<int64_t>(settings_.screening_per_exact * kStartStates);
    while (!Done()) {
      ++status_.generation;
      const double generation_start = seconds_now_();
      const int64_t cost = Generation(challenger);
      seconds_per_state_ = (seconds_now_() - generation_start) / static_cast<double>(cost);
      screened += cost;
      Report();
      if (screened < exact_cost && !LastChance()) continue;
      screened = 0;
      if (!Confirm(challenger, result)) return;
    }
    // The climb since the last exact score is not thrown away at the end.
    if (!Stopping()) Confirm(challenger, result);
  }

  // A challenger that beats the best army on a large sample is scored
  // exactly and becomes the best army if it is exactly better; otherwise the
  // climb goes back to the best army. False when stopped meanwhile.
  bool Confirm(ArmyFile& challenger, EvolveResult& result) {
    if (challenger.cells == result.best.cells) return true;
    if (!LooksBetter(challenger, result.best)) {
      challenger = result.best;
      return true;
    }
    const std::optional<double> score = Exact(challenger);
    if (!score) return false;
    ++status_.exact;
    if (*score > *status_.best_score) {
      result.best = challenger;
      status_.best_score = score;
      AddClimb(result, result.best);
    } else {
      challenger = result.best;
    }
    return true;
  }

  // With a time limit, a challenger is checked while there is just time to
  // score it exactly (judged by the pace of the latest generation, with a
  // margin), so that the climb since the last exact score is not lost.
  bool LastChance() const {
    if (!settings_.seconds) return false;
    const double needed = 1.3 * seconds_per_state_ * (kStartStates + 2.0 * settings_.verify_states);
    const double left = *settings_.seconds - seconds_now_();
    const double generation = seconds_per_state_ * (settings_.candidates + 1) * settings_.screen_states;
    return left >= needed && left <= needed + 2 * generation;
  }

  // Screens changed copies of `challenger` on a fresh sample and lets the
  // best of them that beats it take its place. Gives the army-states scored.
  int64_t Generation(ArmyFile& challenger) {
    std::vector<ArmyFile> armies(1 + static_cast<size_t>(settings_.candidates), challenger);
    for (size_t i = 1; i < armies.size(); ++i) {
      const int changes = 1 + random_.Below(3);
      for (int c = 0; c < changes; ++c) Mutate(armies[i], random_);
    }
    const std::vector<double> scores = scoring_.SampleScores(armies, DrawSample(settings_.screen_states));
    status_.tried += settings_.candidates;
    const auto top = std::max_element(scores.begin() + 1, scores.end());
    if (*top > scores[0]) challenger = armies[static_cast<size_t>(top - scores.begin())];
    return static_cast<int64_t>(armies.size()) * settings_.screen_states;
  }

  bool LooksBetter(const ArmyFile& challenger, const ArmyFile& best) {
    const std::vector<ArmyFile> armies = {best, challenger};
    const std::vector<double> scores = scoring_.SampleScores(armies, DrawSample(settings_.verify_states));
    return scores[1] > scores[0];
  }

  // An even spread of `count` start states at a random shift: each sample
  // differs from the last, so that no army is chosen for luck on one sample.
  StateSample DrawSample(int count) {
    return {std::clamp(count, 1, kStartStates), random_.Below(kStartStates)};
  }

  std::optional<double> Exact(const ArmyFile& army) {
    status_.exact_done = 0;
    Report();
    const std::optional<double> score = scoring_.ExactScore(
        army, [this] { return Stopping(); },
        [this](double done) {
          status_.exact_done = done;
          Report();
        });
    status_.exact_done.reset();
    return score;
  }

  void AddClimb(EvolveResult& result, const ArmyFile& best) {
    const ClimbPoint point{status_.generation, *status_.best_score, seconds_now_(), status_.tried};
    result.climb.push_back(point);
    observer_.OnClimb(point, best);
  }

  void Report() {
    status_.seconds = seconds_now_();
    status_.seconds_left.reset();
    if (settings_.seconds) {
      status_.seconds_left = std::max(0.0, *settings_.seconds - status_.seconds);
    } else if (settings_.generations && status_.generation > 0) {
      status_.seconds_left = status_.seconds / status_.generation * (*settings_.generations - status_.generation);
    }
    observer_.OnProgress(status_);
  }

  SuiteScoring& scoring_;
  const EvolveSettings& settings_;
  const std::function<double()>& seconds_now_;
  const std::function<bool()>& stop_;
  EvolveObserver& observer_;
  SearchRandom random_;
  EvolveStatus status_;
  double seconds_per_state_ = 0;  // the pace of the latest generation, per army-state scored
};

}  // namespace

Evolver::Evolver(SuiteScoring& scoring, EvolveSettings settings, std::function<double()> seconds_now)
    : scoring_(scoring), settings_(settings), seconds_now_(std::move(seconds_now)) {}

EvolveResult Evolver::Run(const ArmyFile& start, const std::function<bool()>& stop, EvolveObserver& observer) {
  return Search(scoring_, settings_, seconds_now_, stop, observer).Run(start);
}

}  // namespace talvanor::wartool
