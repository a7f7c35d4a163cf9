/*
 * Formats the numbers of an evolution run as text: a score to three decimals, the one-line
 * progress report, and the header line of the log.
 */
#include "wartool/evolver/evolve_report.h"

#include <cstdio>

namespace talvanor::wartool {

std::string ScoreText(double score) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", score);
  return text;
}

std::string EvolveProgressText(const EvolveStatus& status) {
  std::string line = "round " + std::to_string(status.generation) + "  tried " + std::to_string(status.tried) +
                     "  kept " + std::to_string(status.kept) + "  exact " + std::to_string(status.exact) + "  best ";
  if (status.best_score) {
    // start_score is set whenever best_score is; the gain is shown with its sign, as in "+1.25".
    const double gain = *status.best_score - *status.start_score;
    char figures[48];
    std::snprintf(figures, sizeof figures, "%.2f (%+.2f)", *status.best_score, gain);
    line += figures;
    if (status.current_score && *status.current_score != *status.best_score) {
      std::snprintf(figures, sizeof figures, "  now about %.2f", *status.current_score);
      line += figures;
    }
  } else {
    line += "-";
  }
  if (status.exact_done) {
    // exact_done is a fraction, cut down to a whole percent, so 0.427 shows as 42%; before there
    // is any best score, the exact score under way is the start army's.
    line += "  " + std::string(status.best_score ? "confirming " : "scoring the start ") +
            std::to_string(static_cast<int>(*status.exact_done * 100)) + "%";
  }
  if (status.seconds_left) line += "  " + Duration(*status.seconds_left) + " left";
  return line;
}

std::string EvolveLogHeader() { return "# seconds, round: what was tried, kept or dropped, and why\n"; }

}  // namespace talvanor::wartool
