/*
 * Draws a 640 by 400 chart of an evolution run and saves it to a file. WriteClimbChart prints a
 * title, fits the score axis to the climb and archive scores and the time axis to the run's
 * length, and builds a Plot that turns seconds and scores into pixels. It then draws the grid, the
 * archive rings and the stepped climb, in that order so that the climb lies on top, and ends with
 * two lines of totals. Archive scores outside the axis are clamped onto its edge.
 */
#include "wartool/evolver/climb_chart.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "wartool/outputs/fixed_text.h"
#include "wartool/outputs/picture_canvas.h"

namespace talvanor::wartool {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr int kMargin = 12;
constexpr int kPlotLeft = kMargin + 6 * kGlyphWidth + 8;
constexpr int kPlotRight = kWidth - 3 * kGlyphWidth;
constexpr int kPlotTop = 72;
constexpr int kPlotBottom = kHeight - 88;

// A step for an axis's ticks: the first of 1, 2, 5 x 10^n that gives at
// most `ticks` steps over `span`.
double TickStep(double span, int ticks) {
  // Steps start at 0.01 and grow tenfold: a span of 3.6 with 6 ticks rejects 0.5 (7.2 steps) and
  // returns 1. Callers pass a positive span, which ends the loop.
  for (double scale = 0.01;; scale *= 10) {
    for (const double step : {1.0, 2.0, 5.0}) {
      if (span / (step * scale) <= ticks) return step * scale;
    }
  }
}

// The plot: scores upwards, minutes to the right.
class Plot {
 public:
  Plot(double low, double high, double minutes) : low_(low), high_(high), minutes_(minutes) {}
  int X(double seconds) const {
    // The whole run, minutes_ long, spans kPlotLeft to kPlotRight.
    return kPlotLeft + static_cast<int>(std::lround((kPlotRight - kPlotLeft) * seconds / 60 / minutes_));
  }
  int Y(double score) const {
    // Screen y grows downward, so `low` maps to kPlotBottom and `high` to kPlotTop; `high` must
    // exceed `low`.
    return kPlotBottom - static_cast<int>(std::lround((kPlotBottom - kPlotTop) * (score - low_) / (high_ - low_)));
  }

 private:
  double low_, high_, minutes_;
};

// A figure without needless decimals: "5", "2.5", "0.25".
std::string Tick(double value) {
  for (const char* format : {"%.0f", "%.1f", "%.2f"}) {
    const std::string text = Fixed(format, value);
    // Takes the fewest decimals that give the value to within 1e-9: 0.25 fails with none and with
    // one, and passes with two.
    if (std::abs(std::stod(text) - value) < 1e-9) return text;
  }
  return Fixed("%.2f", value);
}

void DrawAxes(Canvas& canvas, const Plot& plot, double low, double high, double score_step, double minutes) {
  // The 1e-9 slack keeps the top tick when repeated adding lands just above `high`.
  for (double score = low; score <= high + 1e-9; score += score_step) {
    const int y = plot.Y(score);
    canvas.Box(kPlotLeft, y, kPlotRight - kPlotLeft + 1, 1, kDarkGrey);
    const std::string label = Tick(score);
    // Score labels end 6 pixels left of the plot and are centred on their grid line; minute labels
    // sit below theirs, centred.
    canvas.Text(kPlotLeft - 6 - TextWidth(label), y - kGlyphHeight / 2, kLightGrey, kBlack, label);
  }
  const double minute_step = TickStep(minutes, 8);
  for (double minute = 0; minute <= minutes + 1e-9; minute += minute_step) {
    const int x = plot.X(60 * minute);
    canvas.Box(x, kPlotTop, 1, kPlotBottom - kPlotTop + 1, kDarkGrey);
    const std::string label = Tick(minute);
    canvas.Text(x - TextWidth(label) / 2, kPlotBottom + 6, kLightGrey, kBlack, label);
  }
  canvas.Box(kPlotLeft, kPlotTop, 1, kPlotBottom - kPlotTop + 1, kLightGrey);
  canvas.Box(kPlotLeft, kPlotBottom, kPlotRight - kPlotLeft + 1, 1, kLightGrey);
  canvas.Text(kPlotRight - TextWidth("MINUTES"), kPlotBottom + 6 + kGlyphHeight + 4, kLightGrey, kBlack, "MINUTES");
  canvas.Text(kMargin, kPlotTop - kGlyphHeight - 8, kLightGrey, kBlack, "SUITE SCORE");
}

// The best score as steps: level until the next improvement, then up.
void DrawClimb(Canvas& canvas, const Plot& plot, const std::vector<ClimbPoint>& climb, double end_seconds) {
  for (size_t i = 0; i < climb.size(); ++i) {
    const int x = plot.X(climb[i].seconds);
    const int y = plot.Y(climb[i].score);
    // Each level runs to the time of the next improvement, and the last one to the end of the run.
    const int next_x = plot.X(i + 1 < climb.size() ? climb[i + 1].seconds : end_seconds);
    canvas.Box(x, y - 1, next_x - x + 1, 2, kLightGreen);
    if (i + 1 < climb.size()) {
      const int next_y = plot.Y(climb[i + 1].score);
      // The riser climbs from the old level to the new one; scores on the climb rise, so next_y
      // lies above y.
      canvas.Box(next_x - 1, next_y, 2, y - next_y + 1, kLightGreen);
    }
  }
  for (size_t i = 0; i < climb.size(); ++i) {
    // Markers are drawn after all the lines so they stay visible; the first, in cyan, is the start
    // army's score.
    canvas.Box(plot.X(climb[i].seconds) - 2, plot.Y(climb[i].score) - 3, 5, 5, i == 0 ? kLightCyan : kYellow);
  }
}

// The archive's armies as rings where and when they were found, at their
// scores (estimated from paired battles unless confirmed exactly).
void DrawArchive(Canvas& canvas, const Plot& plot, const std::vector<ArchivedArmy>& archive, double low, double high) {
  for (const ArchivedArmy& member : archive) {
    const int x = plot.X(member.seconds);
    const int y = plot.Y(std::clamp(member.score, low, high));
    // Four one-pixel bars outline a 7 by 7 square centred on the point.
    canvas.Box(x - 3, y - 3, 7, 1, kLightMagenta);
    canvas.Box(x - 3, y + 3, 7, 1, kLightMagenta);
    canvas.Box(x - 3, y - 3, 1, 7, kLightMagenta);
    canvas.Box(x + 3, y - 3, 1, 7, kLightMagenta);
  }
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void WriteClimbChart(const std::filesystem::path& path, const EvolveResult& result, const ClimbChartTitle& title) {
  Canvas canvas(kWidth, kHeight);
  canvas.Text(kMargin, kMargin, kYellow, kBlue, " TALVANOR EVOLUTION ");
  const std::string army = std::filesystem::path(title.army).stem().string();
  canvas.Text(kMargin, kMargin + kGlyphHeight + 6, kWhite, kBlack,
              army + " AGAINST " + Upper(title.against) + " - SEED " + std::to_string(title.seed));

  const EvolveStatus& status = result.status;
  const std::vector<ClimbPoint>& climb = result.climb;
  double low = 0, high = 100;
  // Without a climb the axis runs from 0 to 100; otherwise it runs from the first to the last best
  // score, raised for any archive army that scored higher.
  if (!climb.empty()) {
    low = climb.front().score;
    high = climb.back().score;
  }
  for (const ArchivedArmy& member : result.archive) high = std::max(high, member.score);
  // The 0.5 floor keeps a step when low equals high; the ends are then widened to whole steps, so
  // 41.3 to 44.9 gives a step of 1 and an axis of 41 to 45, and high ends at least one step above
  // low.
  const double score_step = TickStep(std::max(high - low, 0.5), 6);
  low = std::floor(low / score_step) * score_step;
  high = std::max(std::ceil(high / score_step) * score_step, low + score_step);
  // At least one second, so `minutes` is never zero in Plot::X's division.
  const double end_seconds = std::max({status.seconds, climb.empty() ? 0.0 : climb.back().seconds, 1.0});
  const double minutes = end_seconds / 60;
  const Plot plot(low, high, minutes);
  DrawAxes(canvas, plot, low, high, score_step, minutes);
  DrawArchive(canvas, plot, result.archive, low, high);
  DrawClimb(canvas, plot, climb, end_seconds);

  const int text_y = kPlotBottom + 2 * kGlyphHeight + 20;
  // The start and best scores are first set together, so the best is present whenever the start
  // is.
  if (status.start_score) {
    canvas.Text(kMargin, text_y, kYellow, kBlack,
                "START " + Fixed("%.3f", *status.start_score) + "   BEST " + Fixed("%.3f", *status.best_score) +
                    "   GAIN " + Fixed("%.3f", *status.best_score - *status.start_score));
  } else {
    canvas.Text(kMargin, text_y, kYellow, kBlack, "STOPPED BEFORE THE START ARMY WAS SCORED");
  }
  // The first climb point is the start army's score, so only the points after it count as
  // improvements.
  const size_t improvements = climb.empty() ? 0 : climb.size() - 1;
  canvas.Text(kMargin, text_y + kGlyphHeight + 6, kWhite, kBlack,
              std::to_string(status.tried) + " TRIED   " + std::to_string(status.kept) + " KEPT   " +
                  std::to_string(status.exact) + " SCORED EXACTLY   " + std::to_string(improvements) +
                  (improvements == 1 ? " IMPROVEMENT   " : " IMPROVEMENTS   ") + std::to_string(result.archive.size()) +
                  " IN THE ARCHIVE");
  canvas.Save(path);
}

}  // namespace talvanor::wartool
