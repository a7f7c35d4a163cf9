// The search of `wartool evolve`: it changes an army at random, screens the
// changed armies on small samples of start states against a suite, and scores
// a promising one exactly; only an exactly better army replaces the best.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "battle/rules/army_file.h"
#include "wartool/scoring/scoring_library.h"

namespace talvanor::wartool {

// A sample of start states: `count` of them spread evenly and turned by
// `shift`, that is start state numbers (shift + floor(i x 65536 / count))
// mod 65536 for i = 0 .. count - 1 (number k stands for the state k x 256).
struct StateSample {
  int count = 0;
  int shift = 0;
  int StateNumber(int i) const {
    return static_cast<int>((shift + static_cast<int64_t>(i) * kStartStates / count) % kStartStates);
  }
};

// What the search needs from the scoring of an army against a suite: the same
// normalised 0-100 score as `wartool bench`, over a sample or exactly.
class SuiteScoring {
 public:
  virtual ~SuiteScoring() = default;
  // The score of each army over the sample only, against every member on
  // both sides.
  virtual std::vector<double> SampleScores(std::span<const ArmyFile> armies, const StateSample& sample) = 0;
  // The score over all 65,536 start states; std::nullopt when `stopping`
  // answered true before the end. `progress` hears the share done (0-1).
  virtual std::optional<double> ExactScore(const ArmyFile& army, const std::function<bool()>& stopping,
                                           const std::function<void(double)>& progress) = 0;
};

struct EvolveSettings {
  uint64_t seed = 1;
  std::optional<int> generations;  // stop after this many generations
  std::optional<double> seconds;   // stop after this long
  int candidates = 8;              // changed armies screened per generation
  int screen_states = 48;          // start states of a generation's sample
  int verify_states = 1024;        // start states of the check before an exact score
  // The screening work between two exact scores, as a share of the work of
  // one exact score (both counted in army-states scored).
  double screening_per_exact = 0.5;
};

// Where the search stands, for the progress line.
struct EvolveStatus {
  int generation = 0;
  int64_t tried = 0;        // changed armies screened
  int64_t exact = 0;        // changed armies scored exactly
  std::optional<double> start_score;
  std::optional<double> best_score;
  double seconds = 0;
  std::optional<double> seconds_left;
  std::optional<double> exact_done;  // the share done while an exact score runs
};

// A step of the climb: the start (generation 0) or an exactly confirmed improvement.
struct ClimbPoint {
  int generation = 0;
  double score = 0;
  double seconds = 0;
  int64_t tried = 0;
};

struct EvolveResult {
  ArmyFile best;
  EvolveStatus status;
  std::vector<ClimbPoint> climb;
  bool stopped = false;  // stopped from outside (Ctrl+C) rather than by the limits
};

class EvolveObserver {
 public:
  virtual ~EvolveObserver() = default;
  virtual void OnProgress(const EvolveStatus& /*status*/) {}
  // The start army's score (generation 0) and every confirmed improvement.
  virtual void OnClimb(const ClimbPoint& /*point*/, const ArmyFile& /*best*/) {}
};

class Evolver {
 public:
  // `seconds_now` is the time since the run began (a test passes its own clock).
  Evolver(SuiteScoring& scoring, EvolveSettings settings, std::function<double()> seconds_now);

  // Searches from `start` (an evolvable army) until the settings' limits or
  // until `stop` answers true. The best army keeps the start's author and
  // has a record of 0-0.
  EvolveResult Run(const ArmyFile& start, const std::function<bool()>& stop, EvolveObserver& observer);

 private:
  SuiteScoring& scoring_;
  EvolveSettings settings_;
  std::function<double()> seconds_now_;
};

}  // namespace talvanor::wartool
