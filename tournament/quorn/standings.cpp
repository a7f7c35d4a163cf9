/*
 * Turns a tournament's battle list into a ranked table and the lines of the statistics file.
 * ComputeStandings tallies each army's recorded battles, scores them, sorts them and gives level
 * armies one rank; StatisticsLines counts played and void battles for its heading and formats one
 * row per standing through Row.
 */
#include "tournament/quorn/standings.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace talvanor::quorn {

std::vector<Standing> ComputeStandings(const Tournament& t) {
  // Keyed by name, so it iterates in name order; every listed army is seeded, so one with no
  // recorded battle still gets a row of zeros.
  std::map<std::string, Standing> by_army;
  for (const auto& army : t.armies) by_army[army].army = army;
  for (const auto& b : t.battles) {
    // Pending battles have no result yet and void ones count for nobody, so neither adds to any
    // tally.
    if (b.outcome == BattleResult::kPending || b.outcome == BattleResult::kVoid) continue;
    Standing& south = by_army[b.south];
    Standing& north = by_army[b.north];
    south.army = b.south;
    north.army = b.north;
    ++south.battles;
    ++north.battles;
    if (b.outcome == BattleResult::kDraw) {
      ++south.draws;
      ++north.draws;
    } else {
      Standing& winner = b.outcome == BattleResult::kSouthWon ? south : north;
      Standing& loser = b.outcome == BattleResult::kSouthWon ? north : south;
      ++winner.wins;
      ++loser.losses;
    }
  }
  std::vector<Standing> table;
  for (auto& [name, s] : by_army) {
    // With 2 for a win and 1 for a draw, 3 wins and 1 draw give 7 points.
    s.points = kPointsForWin * s.wins + kPointsForDraw * s.draws;
    table.push_back(s);
  }
  // Stable, so armies level on points and wins keep the map's name order.
  std::stable_sort(table.begin(), table.end(), [](const Standing& a, const Standing& b) {
    if (a.points != b.points) return a.points > b.points;
    return a.wins > b.wins;
  });
  for (size_t i = 0; i < table.size(); ++i) {
    const bool level = i > 0 && table[i].points == table[i - 1].points && table[i].wins == table[i - 1].wins;
    // A level army takes the rank above it and the next one its own place: points 7, 7, 5 with
    // wins 3, 3, 2 rank 1, 1, 3.
    table[i].rank = level ? table[i - 1].rank : static_cast<int>(i) + 1;
  }
  return table;
}

namespace {

// snprintf cuts a line longer than 95 characters to fit the buffer.
std::string Row(const char* format, auto... values) {
  char line[96];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

constexpr const char* kModeNames[] = {"normal", "text", "stealth"};

}  // namespace

std::vector<std::string> StatisticsLines(const Tournament& t) {
  int played = 0, voided = 0;
  for (const auto& b : t.battles) {
    // Each bool adds as 0 or 1.
    played += b.outcome != BattleResult::kPending && b.outcome != BattleResult::kVoid;
    voided += b.outcome == BattleResult::kVoid;
  }
  std::vector<std::string> lines = {"", "  TALVANOR TOURNAMENT STANDINGS", ""};
  if (t.armies.size() < 2) {
    lines.push_back("  No tournament: it takes at least two army files (*.WAR) taking part.");
    lines.push_back("  Choose them with QUORN CONFIGURE.");
    return lines;
  }
  const char* mode = t.display_mode >= 0 && t.display_mode <= 2 ? kModeNames[t.display_mode] : "other";
  lines.push_back(Row("  %zu armies, %d battles fought, %d per pairing with sides changed,",
                      t.armies.size(), played, t.battles_per_pairing));
  lines.push_back(Row("  in %d phases, display mode %d (%s).", t.phases, t.display_mode, mode));
  if (voided > 0) lines.push_back(Row("  %d battles were void: an army file had gone.", voided));
  lines.push_back("");
  lines.push_back("  Rank  Army           Battles    Wins  Losses   Draws  Points");
  lines.push_back("  ----  ------------   -------    ----  ------   -----  ------");
  for (const auto& s : ComputeStandings(t)) {
    lines.push_back(Row("  %4d  %-12s   %7d  %6d  %6d  %6d  %6d", s.rank, s.army.c_str(), s.battles, s.wins,
                        s.losses, s.draws, s.points));
  }
  lines.push_back("");
  lines.push_back(Row("  A win scores %d points, a draw %d. Armies level on points and wins",
                      kPointsForWin, kPointsForDraw));
  lines.push_back("  share their rank.");
  return lines;
}

}  // namespace talvanor::quorn
