/*
 * Draws an army's history as an SVG: two stacked panels share one challenge axis, points per
 * battle on top and rank below. Each panel has a polyline with a dot per challenge. The constants
 * set the geometry in SVG units. Panel maps challenge numbers across the plot width and values
 * into its own height. HistoryChartSvg stacks the two panels and labels the first and last
 * challenge, taking them from the front and back of `points`.
 */
#include "wartool/hill/history_chart.h"

#include <algorithm>

#include "platform/screen.h"
#include "wartool/outputs/fixed_text.h"
#include "wartool/hill/site_html.h"

namespace talvanor::wartool {
namespace {

constexpr int kWidth = 640;
constexpr int kPanelHeight = 120;
constexpr int kLeft = 56;
constexpr int kRight = 16;
constexpr int kTop = 24;
constexpr int kGap = 44;

std::string Text(double x, double y, int colour, const std::string& anchor, const std::string& text) {
  return "<text x=\"" + Fixed("%.1f", x) + "\" y=\"" + Fixed("%.1f", y) + "\" fill=\"" + site::PaletteColour(colour) +
         "\" text-anchor=\"" + anchor + "\">" + text + "</text>\n";
}

// One panel: values from `low` (bottom) to `high` (top), or upside down.
std::string Panel(const std::vector<HistoryPoint>& points, int top, const std::string& title, double low, double high,
                  bool rank, int colour) {
  const int first = points.front().challenge;
  // Forcing last past first keeps a single point from dividing by zero. A lone point is then drawn
  // at the left edge, x = 56.
  const int last = std::max(points.back().challenge, first + 1);
  const double plot_width = kWidth - kLeft - kRight;
  // Example: challenges 1 to 11 over the 568-unit plot width put challenge 6 at 56 + 568 * 5 / 10
  // = 340.
  const auto x_of = [&](int challenge) { return kLeft + plot_width * (challenge - first) / (last - first); };
  const auto y_of = [&](double value) {
    const double part = (value - low) / (high - low);
    // The points panel is flipped so that high values sit at the top. For instance, 1.5 points in
    // the top panel gives part 0.75 and y = 24 + 120 * 0.25 = 54. The rank panel is not flipped,
    // so rank 1 (low) is drawn at the top.
    return top + kPanelHeight * (rank ? part : 1 - part);
  };
  std::string svg = Text(kLeft, top - 8, kYellow, "start", title);
  svg += "<rect x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(top) + "\" width=\"" +
         Fixed("%.0f", plot_width) + "\" height=\"" + std::to_string(kPanelHeight) + "\" fill=\"none\" stroke=\"" +
         site::PaletteColour(kDarkGrey) + "\"/>\n";
  // The top label shows what is drawn at the top: the lowest rank in the rank panel, the highest
  // points in the points panel.
  svg += Text(kLeft - 6, top + 12, kLightGrey, "end", rank ? Fixed("%.0f", low) : Fixed("%.1f", high));
  svg += Text(kLeft - 6, top + kPanelHeight, kLightGrey, "end", rank ? Fixed("%.0f", high) : Fixed("%.1f", low));
  std::string line;
  for (const HistoryPoint& p : points) {
    const double value = rank ? p.rank : p.points;
    line += Fixed("%.1f", x_of(p.challenge)) + "," + Fixed("%.1f", y_of(value)) + " ";
  }
  svg += "<polyline points=\"" + line + "\" fill=\"none\" stroke=\"" + site::PaletteColour(colour) + "\" stroke-width=\"2\"/>\n";
  for (const HistoryPoint& p : points) {
    svg += "<circle cx=\"" + Fixed("%.1f", x_of(p.challenge)) + "\" cy=\"" + Fixed("%.1f", y_of(rank ? p.rank : p.points)) +
           "\" r=\"3\" fill=\"" + site::PaletteColour(colour) + "\"/>\n";
  }
  return svg;
}

}  // namespace

std::string HistoryChartSvg(const std::vector<HistoryPoint>& points, int size) {
  // With no points there is no chart at all, because front() and back() need at least one point.
  if (points.empty()) return "";
  // 24 + 2 * 120 + 44 + 30 gives a height of 338, with room below the panels for the axis labels.
  const int height = kTop + 2 * kPanelHeight + kGap + 30;
  std::string svg = "<svg role=\"img\" viewBox=\"0 0 " + std::to_string(kWidth) +
                    " " + std::to_string(height) + "\" width=\"" + std::to_string(kWidth) + "\" height=\"" +
                    std::to_string(height) + "\" font-family=\"monospace\" font-size=\"12\">\n";
  svg += "<title>Points and rank after every challenge</title>\n";
  svg += Panel(points, kTop, "POINTS PER BATTLE", 0, 2, false, kLightGreen);
  // Ranks run from 1 to the hill's size. The floor of 2 keeps high - low from being zero.
  svg += Panel(points, kTop + kPanelHeight + kGap, "RANK", 1, std::max(size, 2), true, kLightCyan);
  // Places the labels at y = 326, 18 units below the rank panel's bottom at 308.
  const int axis_y = kTop + 2 * kPanelHeight + kGap + 18;
  svg += Text(kLeft, axis_y, kLightGrey, "start", "CHALLENGE " + std::to_string(points.front().challenge));
  svg += Text(kWidth - kRight, axis_y, kLightGrey, "end", "CHALLENGE " + std::to_string(points.back().challenge));
  return svg + "</svg>\n";
}

}  // namespace talvanor::wartool
