#include "designer/coach_report.h"

#include <algorithm>
#include <array>

namespace talvanor {
namespace {

using scoring::PairingResult;

struct LostBattles {
  bool army_south;
  Ending ending;
};

// Where the army can lose against one opponent: as south the north wins, as
// north the south wins, by capture or on points at the time limit.
constexpr std::array<LostBattles, 4> kLosses = {
    {{true, Ending::kNorth}, {true, Ending::kTimeNorth}, {false, Ending::kSouth}, {false, Ending::kTimeSouth}}};

// The way the army loses most often against this opponent, and its first start state.
void FindLostBattle(const PairingResult& as_south, const PairingResult& as_north, CoachOpponent& opponent) {
  uint64_t most = 0;
  for (const LostBattles& loss : kLosses) {
    const scoring::EndingTally& tally = (loss.army_south ? as_south : as_north)[loss.ending];
    if (tally.states == 0 || tally.weight <= most) continue;
    most = tally.weight;
    opponent.army_south = loss.army_south;
    opponent.lost_state = tally.first;
  }
}

}  // namespace

CoachReport MakeCoachReport(const scoring::SuiteResult& result, std::span<const std::string> names,
                            const scoring::StateSet& states) {
  CoachReport report;
  report.score = result.Score();
  report.states = states.size();
  report.exact = states.exact();
  if (!report.exact) report.interval = result.ScoreInterval(states.size());

  struct Ranked {
    CoachOpponent opponent;
    double points;
  };
  std::vector<Ranked> ranked;
  for (size_t i = 0; i < result.as_south.size(); ++i) {
    Ranked r{{names[i], (result.as_south[i].NorthWin() + result.as_north[i].SouthWin()) / 2}, result.PointsAgainst(i)};
    FindLostBattle(result.as_south[i], result.as_north[i], r.opponent);
    if (r.opponent.lost_state >= 0) ranked.push_back(std::move(r));
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.opponent.lost != b.opponent.lost) return a.opponent.lost > b.opponent.lost;
    return a.points < b.points;
  });
  for (size_t i = 0; i < ranked.size() && i < kWorstOpponents; ++i) report.worst.push_back(ranked[i].opponent);
  return report;
}

}  // namespace talvanor
