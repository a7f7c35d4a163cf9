/*
 * Checks the one-line progress text the evolver reports, from scoring the start army to confirming
 * a kept one.
 */
#include "wartool/evolver/evolve_report.h"

#include <gtest/gtest.h>

namespace talvanor::wartool {
namespace {

TEST(EvolveReportTest, ProgressLine) {
  struct Case {
    EvolveStatus status;
    const char* line;
  };
  EvolveStatus starting;
  starting.exact_done = 0.25;
  starting.seconds_left = 600;
  EvolveStatus climbing;
  climbing.generation = 12;
  climbing.tried = 96;
  climbing.kept = 4;
  climbing.exact = 2;
  climbing.start_score = 40.5;
  climbing.best_score = climbing.current_score = 45.627;
  climbing.seconds_left = 3725;
  EvolveStatus kept = climbing;
  kept.current_score = 47.104;
  EvolveStatus confirming = kept;
  confirming.exact_done = 0.999;
  confirming.seconds_left.reset();
  // The gain is best minus start: 45.627 - 40.5 = 5.127, shown as +5.13. 3725 s reads 1:02:05 and
  // 600 s reads 10:00. "now about" appears once current and best differ. 0.999 shows as 99%, not
  // 100%, and no time is shown once seconds_left is reset.
  const Case cases[] = {
      {starting, "round 0  tried 0  kept 0  exact 0  best -  scoring the start 25%  10:00 left"},
      {climbing, "round 12  tried 96  kept 4  exact 2  best 45.63 (+5.13)  1:02:05 left"},
      {kept, "round 12  tried 96  kept 4  exact 2  best 45.63 (+5.13)  now about 47.10  1:02:05 left"},
      {confirming, "round 12  tried 96  kept 4  exact 2  best 45.63 (+5.13)  now about 47.10  confirming 99%"},
  };
  for (const Case& c : cases) EXPECT_EQ(EvolveProgressText(c.status), c.line);
}

}  // namespace
}  // namespace talvanor::wartool
