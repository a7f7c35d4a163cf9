// What the coach tells the player about an army from its battles against a
// suite: the score with its interval, and the opponents it loses to most,
// each with a start state of a battle it loses.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/scoring/scoring.h"

namespace talvanor {

// One opponent the army loses to.
struct CoachOpponent {
  std::string name;        // the opponent's file name
  double lost = 0;         // the share of the battles against it the army loses, 0 .. 1
  bool army_south = true;  // the side the army takes in the lost battle below
  int lost_state = -1;     // a start state number whose battle the army loses; -1 when it loses none
};

struct CoachReport {
  double score = 0;                           // 0 .. 100, as wartool bench gives it
  std::optional<scoring::Interval> interval;  // the score's 95% interval; none when exact
  int states = 0;                             // start states played per pairing
  bool exact = false;
  std::vector<CoachOpponent> worst;  // at most three, the most battles lost first
};

inline constexpr size_t kWorstOpponents = 3;

// `names[i]` is the opponent of `result.as_south[i]` and `result.as_north[i]`.
// Opponents are ordered by the share lost, then by the points won against
// them, then as the suite lists them; one the army never loses to is left out.
CoachReport MakeCoachReport(const scoring::SuiteResult& result, std::span<const std::string> names,
                            const scoring::StateSet& states);

}  // namespace talvanor
