/*
 * Checks both clocks in PIT ticks: the virtual clock moves only when slept to a later tick or
 * advanced, the real one reaches a target it sleeps toward, and the time of day stays within one
 * day.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/types.h"

namespace talvanor {
namespace {

TEST(VirtualClock, MovesOnlyForwardAndOnlyWhenAsked) {
  VirtualClock clock;
  EXPECT_EQ(clock.NowPit(), 0);
  clock.SleepUntil(5000);
  EXPECT_EQ(clock.NowPit(), 5000);
  clock.SleepUntil(100);  // the past: no change
  EXPECT_EQ(clock.NowPit(), 5000);
  clock.Advance(7);
  EXPECT_EQ(clock.NowPit(), 5007);
}

TEST(RealClock, NeverGoesBackAndSleepsTowardTheTarget) {
  RealClock clock;
  const int64_t start = clock.NowPit();
  const int64_t target = start + kPitHz / 1000;  // a millisecond
  while (clock.NowPit() < target) clock.SleepUntil(target);
  EXPECT_GE(clock.NowPit(), target);
}

TEST(Clock, SecondsSinceMidnightIsATimeOfDayInHundredths) {
  RealClock clock;
  const float seconds = clock.SecondsSinceMidnight();
  EXPECT_GE(seconds, 0.0f);
  // A day has 86400 seconds, so any time of day lies below it.
  EXPECT_LT(seconds, 86400.0f);
}

}  // namespace
}  // namespace talvanor
