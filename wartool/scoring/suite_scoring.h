// The evolver's verdicts from the scoring library: an army against a suite
// of opponents, each met as south and as north, scored exactly as `wartool
// bench` scores it (a member with the army's own cells left out).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "wartool/evolver/evolver.h"
#include "wartool/scoring/scoring_library.h"

namespace talvanor::wartool {

class LibrarySuiteScoring : public SuiteScoring {
 public:
  // `threads` 0: every core.
  LibrarySuiteScoring(std::vector<ArmyFile> suite, int threads);

  std::vector<std::vector<float>> StateScores(std::span<const ArmyFile> armies,
                                              std::span<const uint16_t> states) override;
  std::optional<ExactScore> Exact(const ArmyFile& army, const std::function<bool()>& stopping,
                                  const std::function<void(double)>& progress) override;

  size_t suite_size() const { return suite_.size(); }
  int threads() const { return scorer_.threads(); }
  // The members `army` meets: every one but those with its own cells.
  std::vector<size_t> Opponents(const ArmyFile& army) const;

 private:
  struct Played {
    std::vector<double> scores;             // each army's score over the states, as bench adds it
    std::vector<std::vector<float>> states;  // each army's score per state
  };
  Played Play(std::span<const ArmyFile> armies, const StateSet& states, const PlayControl& control);

  std::vector<ArmyFile> suite_;
  Scorer scorer_;
};

}  // namespace talvanor::wartool
