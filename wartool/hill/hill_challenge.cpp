/*
 * Runs the hill of armies: it checks a challenger, lists the pairings still unplayed, ranks
 * contenders from stored pairing results, and builds the hill's next state after placing or
 * refusing a challenger. Each of these returns a new HillState and leaves the given one unchanged.
 * RankContenders throws when any ordered pairing is missing, so the pairings from MissingPairings
 * must be stored before PlaceChallenger runs.
 */
#include "wartool/hill/hill_challenge.h"

#include <algorithm>
#include <stdexcept>

#include "battle/rules/army_file.h"
#include "wartool/armies/army_inputs.h"

namespace talvanor::wartool {
namespace {

// The contenders' standings written into their records, best first.
std::vector<HillArmy> Standings(const std::vector<Contender>& contenders, const PairingStore& store, int states) {
  std::vector<HillArmy> armies;
  for (const Contender& c : contenders) armies.push_back(c.army);
  const auto ranking = RankContenders(armies, store, states);
  const auto sorted = ByName(armies);
  std::vector<HillArmy> out;
  // With fewer than two armies there is no ranking: each army gets rank 1, no points and a rating
  // of 1500, in name order.
  if (!ranking) {
    for (const HillArmy& c : sorted) {
      HillArmy a = c;
      a.rank = 1;
      a.points = a.win = a.draw = a.loss = 0;
      a.rating = 1500;
      out.push_back(a);
    }
    return out;
  }
  for (const Standing& s : ranking->standings()) {
    // s.army indexes the name-sorted list, the same order RankContenders built its ranking from.
    HillArmy a = sorted[s.army];
    a.rank = s.rank;
    a.points = s.points;
    a.win = s.win;
    a.draw = s.draw;
    // The loss share is what win and draw leave, floored at 0 in case the two add to slightly more
    // than 1.
    a.loss = std::max(0.0, 1 - s.win - s.draw);
    a.rating = s.rating;
    out.push_back(a);
  }
  return out;
}

HillChallenge ChallengeOf(const HillState& hill, const HillArmy& challenger, const std::string& time) {
  HillChallenge c;
  // One past the history's length, so the first challenge is number 1.
  c.number = static_cast<int>(hill.history.size()) + 1;
  c.army = challenger.name;
  c.author = challenger.author;
  c.cells = challenger.cells;
  c.time = time;
  for (const HillArmy& a : hill.members) c.standings.push_back({a.cells, a.rank, a.points});
  return c;
}

}  // namespace

std::string ChallengeProblem(const HillState& hill, const ArmyFile& challenger) {
  if (const std::string problem = KeyPieceProblem(challenger, "a hill's challenger"); !problem.empty()) return problem;
  if (const HillArmy* same = hill.FindCells(CellsHash(challenger))) {
    return std::string("the same army (the same cells) is ") + (same->left > 0 ? "retired from" : "on") +
           " the hill as " + same->name;
  }
  return "";
}

std::vector<Pairing> MissingPairings(const std::vector<Contender>& contenders, const PairingStore& store) {
  std::vector<Pairing> missing;
  const int n = static_cast<int>(contenders.size());
  // Both orders of every pair are checked because a result is stored by side: 3 contenders need 6
  // pairings.
  for (int s = 0; s < n; ++s) {
    for (int m = 0; m < n; ++m) {
      if (s != m && !store.Find(contenders[s].army.cells, contenders[m].army.cells)) missing.push_back({s, m});
    }
  }
  return missing;
}

std::vector<HillArmy> ByName(std::vector<HillArmy> armies) {
  std::sort(armies.begin(), armies.end(), [](const HillArmy& a, const HillArmy& b) { return a.name < b.name; });
  return armies;
}

std::optional<Ranking> RankContenders(const std::vector<HillArmy>& armies, const PairingStore& store, int states) {
  if (armies.size() < 2) return std::nullopt;
  const auto sorted = ByName(armies);
  const size_t n = sorted.size();
  std::vector<RankedArmy> ranked;
  // games[s][m] holds s against m in name order; the diagonal stays default.
  std::vector<std::vector<PairingResult>> games(n, std::vector<PairingResult>(n));
  for (size_t s = 0; s < n; ++s) {
    ranked.push_back({sorted[s].name, sorted[s].author});
    for (size_t m = 0; m < n; ++m) {
      if (s == m) continue;
      auto result = store.Find(sorted[s].cells, sorted[m].cells);
      if (!result) throw std::logic_error("the pairing " + sorted[s].name + " - " + sorted[m].name + " was not played");
      games[s][m] = *result;
    }
  }
  return Ranking(std::move(ranked), std::move(games), states);
}

HillState PlaceChallenger(const HillState& hill, const std::vector<Contender>& members, const Contender& challenger,
                          const PairingStore& store, const std::string& time) {
  const int number = static_cast<int>(hill.history.size()) + 1;
  std::vector<Contender> all = members;
  all.push_back(challenger);
  // The challenger joins with the new challenge's number and age 0; the other members age below.
  all.back().army.joined = number;
  all.back().army.age = 0;
  HillState after = hill;
  HillChallenge challenge = ChallengeOf(hill, challenger.army, time);
  std::vector<HillArmy> standings = Standings(all, store, hill.states);
  // Standings are best first, so the last one is dropped until the hill fits. With a size of 8 and
  // 8 members, the 9th goes. If that army is the challenger, its place is the rank it had then.
  while (static_cast<int>(standings.size()) > hill.size) {
    HillArmy lowest = standings.back();
    standings.pop_back();
    lowest.left = number;
    if (lowest.cells == challenger.army.cells) challenge.place = lowest.rank;
    challenge.pushed_off.push_back(lowest.name);
    after.retired.push_back(lowest);
    // Dropped from `all` so that the new ranking counts only the armies that stay.
    std::erase_if(all, [&](const Contender& c) { return c.army.cells == lowest.cells; });
  }
  // The ranking is redone only when an army left, since the points of those left change without
  // its games.
  if (!challenge.pushed_off.empty()) standings = Standings(all, store, hill.states);
  for (HillArmy& a : standings) {
    if (a.cells != challenger.army.cells) ++a.age;
    if (a.cells == challenger.army.cells) challenge.place = a.rank;
  }
  after.members = standings;
  challenge.standings.clear();
  for (const HillArmy& a : standings) challenge.standings.push_back({a.cells, a.rank, a.points});
  after.history.push_back(challenge);
  return after;
}

HillState RefuseChallenger(const HillState& hill, const HillArmy& challenger, const std::string& reason,
                           const std::string& time) {
  HillState after = hill;
  HillChallenge challenge = ChallengeOf(hill, challenger, time);
  // A refused challenger changes only the history; members and retired armies stay as they were.
  challenge.refused = reason;
  after.history.push_back(challenge);
  return after;
}

}  // namespace talvanor::wartool
