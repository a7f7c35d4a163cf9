// Whether a changed army is better than the army it would replace, told from
// battles on the same start states: the luck of a start state falls on both
// armies alike, so the differences of their scores state by state vary far
// less than the scores do. A sequential probability ratio test reads the
// differences as they come and stops as soon as they say "no better" or
// "better by the gain asked for", the way engine testers stop a match early.
#pragma once

namespace talvanor::wartool {

struct SequentialSettings {
  double gain = 2.0;          // score points: the gain worth keeping a change for
  double false_keep = 0.05;   // the chance to keep a change that is no better
  double false_drop = 0.05;   // the chance to drop one better by `gain`
  int min_states = 32;        // no verdict before the spread of the differences is known
  int max_states = 2048;      // a change still undecided here is dropped
  double variance_floor = 4;  // (score points)^2: a spread guessed from few states may look too small
};

enum class Verdict { kUndecided, kKeep, kDrop };

class PairedComparison {
 public:
  explicit PairedComparison(const SequentialSettings& settings) : settings_(settings) {}

  // One start state: the changed army's score there minus the other army's.
  void Add(double difference);

  Verdict verdict() const;
  const SequentialSettings& settings() const { return settings_; }
  int states() const { return count_; }
  double mean() const { return count_ ? sum_ / count_ : 0; }
  double variance() const;
  // The log-likelihood ratio of "better by the gain" over "no better".
  double LogLikelihoodRatio() const;

 private:
  SequentialSettings settings_;
  int count_ = 0;
  double sum_ = 0;
  double sum_squares_ = 0;
};

}  // namespace talvanor::wartool
