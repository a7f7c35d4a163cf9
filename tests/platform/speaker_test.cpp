/*
 * Tests the speaker's tone queue: how tick counts become lengths, when the next tone may be
 * queued, how tones chain or start after silence, how a zero-length tone cuts the sound, and what
 * forgetting drops.
 */
#include "platform/speaker.h"

#include <gtest/gtest.h>

#include "platform/types.h"

namespace talvanor {
namespace {

TEST(ToneLength, StepsFollowTheTickCount) {
  struct Case {
    float ticks;
    int64_t steps;
  };
  // k = round(22 t) steps, and half of k again.
  const Case cases[] = {{1, 33}, {2, 66}, {0.5f, 16}, {0.03f, 1}, {0.02f, 0}, {0, 0}, {18.2f, 600}};
  for (const Case& c : cases)
    EXPECT_EQ(Speaker::ToneLengthPit(c.ticks), c.steps * kPitPerToneStep) << "ticks " << c.ticks;
}

TEST(SpeakerQueue, NextToneMayBeQueuedWhenOneStepIsLeft) {
  Speaker speaker;
  EXPECT_EQ(speaker.ReadyAtPit(100), 100);
  speaker.Queue(100, 440, 10 * kPitPerToneStep);
  // Ten steps queued at 100 leave one step at 100 + 9 steps.
  EXPECT_EQ(speaker.ReadyAtPit(100), 100 + 9 * kPitPerToneStep);
  EXPECT_EQ(speaker.ReadyAtPit(100 + 9 * kPitPerToneStep + 5), 100 + 9 * kPitPerToneStep + 5);
}

TEST(SpeakerQueue, TonesFollowEachOtherWithoutGapsButNotAfterSilence) {
  Speaker speaker;
  speaker.Queue(0, 1000, 4096);
  speaker.Queue(2048, 2000, 4096);  // queued while the first still sounds
  // The queue ended at 8192, well before 50000.
  speaker.Queue(50000, 0, 4096);    // the queue ran dry: starts when queued
  const auto tones = speaker.TonesBetween(0, 100000);
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_EQ(tones[1].start_pit, 4096);
  EXPECT_EQ(tones[1].end_pit, 8192);
  EXPECT_EQ(tones[2].start_pit, 50000);
  EXPECT_EQ(speaker.queue_end_pit(), 54096);
}

TEST(SpeakerQueue, LengthZeroStopsTheSoundAtOnce) {
  Speaker speaker;
  speaker.Queue(0, 1000, 10000);
  speaker.Queue(0, 2000, 10000);
  // Cuts tone 0 at 3000 and drops tone 1.
  speaker.Queue(3000, 500, 0);
  EXPECT_EQ(speaker.queue_end_pit(), 3000);
  EXPECT_TRUE(speaker.TonesBetween(3000, 100000).empty());
  const auto cut = speaker.TonesBetween(0, 3000);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].end_pit, 3000);
  speaker.Queue(3000, 440, 100);  // plays at once afterwards
  EXPECT_EQ(speaker.TonesBetween(0, 100000).back().start_pit, 3000);
}

TEST(SpeakerQueue, ForgetDropsOnlyFinishedTones) {
  Speaker speaker;
  speaker.Queue(0, 1000, 100);
  speaker.Queue(0, 2000, 100);
  // Tone 0 ended at 100; tone 1, following it, runs to 200.
  speaker.Forget(150);
  const auto tones = speaker.TonesBetween(0, 1000);
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].freq_hz, 2000);
}

}  // namespace
}  // namespace talvanor
