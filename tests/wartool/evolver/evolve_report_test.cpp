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
  climbing.exact = 2;
  climbing.start_score = 40.5;
  climbing.best_score = 45.627;
  climbing.seconds_left = 3725;
  EvolveStatus confirming = climbing;
  confirming.exact_done = 0.999;
  confirming.seconds_left.reset();
  const Case cases[] = {
      {starting, "generation 0  tried 0  exact 0  best -  scoring the start 25%  10:00 left"},
      {climbing, "generation 12  tried 96  exact 2  best 45.63 (+5.13)  1:02:05 left"},
      {confirming, "generation 12  tried 96  exact 2  best 45.63 (+5.13)  confirming 99%"},
  };
  for (const Case& c : cases) EXPECT_EQ(EvolveProgressText(c.status), c.line);
}

TEST(EvolveReportTest, ClimbLogLines) {
  EXPECT_EQ(ClimbLogHeader(), "# generation score seconds tried\n");
  EXPECT_EQ(ClimbLogLine({0, 37.25, 61.04, 0}), "0 37.250 61.0 0\n");
  EXPECT_EQ(ClimbLogLine({215, 49.8126, 598.96, 1720}), "215 49.813 599.0 1720\n");
}

}  // namespace
}  // namespace talvanor::wartool
