// An army's history on the hill as an SVG chart: its points per battle and
// its rank after every challenge it took part in, in the game's colours.
#pragma once

#include <string>
#include <vector>

namespace talvanor::wartool {

struct HistoryPoint {
  int challenge = 0;
  int rank = 0;
  double points = 0;
};

// Inline SVG (no script); `size` is the hill's size, the lowest rank drawn.
std::string HistoryChartSvg(const std::vector<HistoryPoint>& points, int size);

}  // namespace talvanor::wartool
