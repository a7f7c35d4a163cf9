// The standings of a tournament and the statistics file shown at its end.
#pragma once

#include <string>
#include <vector>

#include "tournament/quorn/tournament.h"

namespace talvanor::quorn {

inline constexpr int kPointsForWin = 2;
inline constexpr int kPointsForDraw = 1;

struct Standing {
  std::string army;
  int battles = 0;
  int wins = 0;
  int losses = 0;
  int draws = 0;
  int points = 0;
  int rank = 0;  // armies level on points and wins share a rank
};

// Every army of the tournament, best first: by points, then wins, then name.
std::vector<Standing> ComputeStandings(const Tournament& tournament);

// The lines of tstats.dat: a heading and the standings table, within 79 columns.
std::vector<std::string> StatisticsLines(const Tournament& tournament);

}  // namespace talvanor::quorn
