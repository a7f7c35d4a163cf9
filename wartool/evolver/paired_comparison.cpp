#include "wartool/evolver/paired_comparison.h"

#include <algorithm>
#include <cmath>

namespace talvanor::wartool {

void PairedComparison::Add(double difference) {
  ++count_;
  sum_ += difference;
  sum_squares_ += difference * difference;
}

double PairedComparison::variance() const {
  if (count_ < 2) return settings_.variance_floor;
  const double n = count_;
  const double spread = (sum_squares_ - sum_ * sum_ / n) / (n - 1);
  return std::max(spread, settings_.variance_floor);
}

// The differences taken as normal with the spread seen so far: the ratio of
// the likelihoods of the means `gain` and 0.
double PairedComparison::LogLikelihoodRatio() const {
  const double gain = settings_.gain;
  return gain / variance() * (sum_ - count_ * gain / 2);
}

Verdict PairedComparison::verdict() const {
  if (count_ < settings_.min_states) return Verdict::kUndecided;
  const double keep_bound = std::log((1 - settings_.false_drop) / settings_.false_keep);
  const double drop_bound = std::log(settings_.false_drop / (1 - settings_.false_keep));
  const double ratio = LogLikelihoodRatio();
  if (ratio >= keep_bound) return Verdict::kKeep;
  if (ratio <= drop_bound || count_ >= settings_.max_states) return Verdict::kDrop;
  return Verdict::kUndecided;
}

}  // namespace talvanor::wartool
