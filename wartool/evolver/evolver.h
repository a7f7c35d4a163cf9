// The search of `wartool evolve`. Changed armies are tested side by side
// against the army they would replace, on the same start states (paired
// battles), and a sequential test drops each as soon as it is clearly no
// better, or keeps it once it is clearly better. Kept armies are confirmed by
// an exact score at milestones and at the end, so every best score is exact.
// An archive of good armies that differ gives blocks for crossing, and
// templates of other styles are tried besides the changes of the start army.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/rules/army_file.h"
#include "wartool/evolver/army_archive.h"
#include "wartool/evolver/army_mutation.h"
#include "wartool/evolver/paired_comparison.h"
#include "wartool/scoring/scoring_library.h"

namespace talvanor::wartool {

// An army's exact score and its score on each of the 65,536 start states
// (the exact score is their mean, each state weighted by its share of the day).
struct ExactScore {
  double score = 0;
  std::vector<float> states;
};

// What the search needs from the scoring of an army against a suite: the same
// normalised 0-100 score as `wartool bench`, state by state or exactly.
class SuiteScoring {
 public:
  virtual ~SuiteScoring() = default;
  // Each army's score on each listed start state: its points there against
  // every opponent on both sides, 0-100.
  virtual std::vector<std::vector<float>> StateScores(std::span<const ArmyFile> armies,
                                                      std::span<const uint16_t> states) = 0;
  // std::nullopt when `stopping` answered true before the end. `progress`
  // hears the share done (0-1).
  virtual std::optional<ExactScore> Exact(const ArmyFile& army, const std::function<bool()>& stopping,
                                          const std::function<void(double)>& progress) = 0;
};

// A starting point of another style than the start army's.
struct ArmyTemplate {
  std::string name;
  ArmyFile army;
};

struct EvolveSettings {
  uint64_t seed = 1;
  std::optional<int> generations;  // stop after this many rounds of battles
  std::optional<double> seconds;   // stop after this long
  int candidates = 8;              // changed armies tested side by side
  int round_states = 16;           // start states each round adds to every test
  SequentialSettings test;
  // A strong army has few changes left that gain the test's gain at once, and
  // many that gain less: after this many changes dropped in a row the gain
  // asked for is halved (the states a test may take grow by four), down to
  // the finest gain.
  int finer_after = 150;
  double finest_gain = 0.5;
  // An army that no change improves even at the finest gain sits on a peak
  // of its own: after `finer_after` more drops the search climbs afresh from
  // the template that did best against it, and keeps its best army.
  bool fresh_climbs = true;
  // The sampled work between two exact confirmations, as a share of the
  // work of one exact score (both counted in army-states scored): twice as
  // much, so that most of the time goes to the search.
  double screening_per_exact = 2;
  int archive_size = 8;
  int crossover_percent = 20;         // of new candidates, crossed with an archive army
  std::vector<ArmyTemplate> templates;  // tried first, against the start army
  PlaceableKinds kinds = AllKinds();    // the kinds a change may place
};

// Where the search stands, for the progress line.
struct EvolveStatus {
  int generation = 0;       // rounds of battles played
  int64_t tried = 0;        // changed armies decided
  int64_t kept = 0;         // of them, kept by the paired test
  int64_t exact = 0;        // kept armies scored exactly
  std::optional<double> start_score;
  bool start_estimated = false;         // the start's score told from paired battles, not scored exactly
  std::optional<double> best_score;     // exact, but for an estimated start's
  std::optional<double> current_score;  // the army being improved: exact or estimated
  double seconds = 0;
  std::optional<double> seconds_left;
  std::optional<double> exact_done;  // the share done while an exact score runs
};

// A step of the climb: the start (generation 0; its score may be estimated)
// or an exactly confirmed improvement.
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
  std::vector<ArchivedArmy> archive;
  // The army kept last when the run stopped before its exact score.
  std::optional<ArchivedArmy> unconfirmed;
  bool stopped = false;  // stopped from outside (Ctrl+C) rather than by the limits
};

class EvolveObserver {
 public:
  virtual ~EvolveObserver() = default;
  virtual void OnProgress(const EvolveStatus& /*status*/) {}
  // The start army's score (generation 0, once known) and every confirmed
  // improvement.
  virtual void OnClimb(const ClimbPoint& /*point*/, const ArmyFile& /*best*/) {}
  // What was tried, kept or dropped, and why, as one line for the log.
  virtual void OnEvent(const std::string& /*line*/) {}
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
