// The speaker's tone queue as samples for a sound device. The device takes
// samples at its own pace, which can be a few percent off the clock, and may ask
// for them in bursts or late; every tone is still played whole, in order and at
// its own frequency. The player keeps in step with the clock in the pauses
// between tones, which it shortens or lengthens, and within a long run of tones
// by playing them up to 3% shorter or longer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/speaker.h"

namespace talvanor {

// Samples of one tone, or of silence (tone_number -1, freq_hz 0).
struct SoundRun {
  int64_t tone_number;
  int freq_hz;
  int samples;
};

class SpeakerPlayer {
 public:
  // Most a tone is shortened or lengthened to keep in step with the clock.
  static constexpr double kMaxRateCorrection = 0.03;

  // The sound runs `lag_pit` behind the clock, so that a tone queued "now" is
  // heard from its start; a few of the device's buffers are enough.
  SpeakerPlayer(const Speaker& speaker, int rate_hz, int64_t lag_pit, int volume);

  // The next `count` samples, for a device that asks for them at `now_pit`.
  std::vector<SoundRun> Plan(int64_t now_pit, int count);
  // The same samples as a square wave through a gentle low-pass filter.
  void Fill(int64_t now_pit, std::span<int16_t> out);

 private:
  void FollowClock(int64_t now_pit);
  // Ends the tone in play when it is over and starts the next one when it is
  // due at `at_pit`; `next` indexes `tones` as Plan walks along it.
  void Settle(const std::vector<Tone>& tones, size_t& next, double at_pit);
  // Sets the pace of the tone in play from how far ahead of the clock it is.
  void Correct(double ahead_pit);

  const Speaker& speaker_;
  const int rate_hz_;
  const double pit_per_sample_;
  const int64_t lag_pit_;
  const double amplitude_;
  const double alpha_;

  // The clock time the device's next sample stands for.
  bool started_ = false;
  double device_pit_ = 0;
  // The first tone not yet played to its end; while in_tone_, the one in play.
  int64_t next_number_ = 0;
  bool in_tone_ = false;
  double offset_pit_ = 0;  // how much of the tone in play has been played
  double rate_ = 1;        // queue time per sample, relative to the clock
  // Where the last finished tone ended: a tone queued to start there follows at once.
  int64_t played_end_pit_ = INT64_MIN;

  double phase_ = 0;
  double filtered_ = 0;
};

}  // namespace talvanor
