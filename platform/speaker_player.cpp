#include "platform/speaker_player.h"

#include <algorithm>
#include <cmath>

#include "platform/types.h"

namespace talvanor {
namespace {

// The device's timeline moves by the samples it takes and is pulled towards
// the clock by this share of the difference at every request, which smooths
// over bursts and late requests...
constexpr double kFollowShare = 1.0 / 16;
// ... and jumps to the clock when it is this far off (the first request, a
// device that stalled). A jump changes only when the next tone begins.
constexpr double kJumpPit = kPitHz / 5.0;
// A tone this far ahead of or behind the clock plays at the full correction.
constexpr double kFullCorrectionPit = kPitHz / 20.0;
// A gentle low-pass takes the edge off the square wave.
constexpr double kCutoffHz = 3500.0;

void Emit(std::vector<SoundRun>& runs, int64_t tone_number, int freq_hz) {
  if (!runs.empty() && runs.back().tone_number == tone_number)
    ++runs.back().samples;
  else
    runs.push_back({tone_number, freq_hz, 1});
}

}  // namespace

SpeakerPlayer::SpeakerPlayer(const Speaker& speaker, int rate_hz, int64_t lag_pit, int volume)
    : speaker_(speaker),
      rate_hz_(rate_hz),
      pit_per_sample_(static_cast<double>(kPitHz) / rate_hz),
      lag_pit_(lag_pit),
      amplitude_(volume / 100.0 * 0.3 * 32767.0),
      alpha_(1.0 - std::exp(-2.0 * M_PI * kCutoffHz / rate_hz)) {}

std::vector<SoundRun> SpeakerPlayer::Plan(int64_t now_pit, int count) {
  FollowClock(now_pit);
  const std::vector<Tone> tones = speaker_.TonesFrom(next_number_);
  // A tone in play that is gone was stopped (or forgotten by a long-stalled device).
  if (in_tone_ && (tones.empty() || tones.front().number != next_number_)) in_tone_ = false;
  if (in_tone_) Correct(static_cast<double>(tones.front().start_pit) + offset_pit_ - device_pit_);

  std::vector<SoundRun> runs;
  size_t next = 0;
  for (int i = 0; i < count; ++i) {
    Settle(tones, next, device_pit_ + i * pit_per_sample_);
    if (in_tone_) {
      Emit(runs, tones[next].number, tones[next].freq_hz);
      offset_pit_ += pit_per_sample_ * rate_;
    } else {
      Emit(runs, -1, 0);
    }
  }
  device_pit_ += count * pit_per_sample_;
  return runs;
}

void SpeakerPlayer::FollowClock(int64_t now_pit) {
  const double clock_pit = static_cast<double>(now_pit - lag_pit_);
  if (!started_ || std::abs(clock_pit - device_pit_) > kJumpPit)
    device_pit_ = clock_pit;
  else
    device_pit_ += (clock_pit - device_pit_) * kFollowShare;
  started_ = true;
}

void SpeakerPlayer::Settle(const std::vector<Tone>& tones, size_t& next, double at_pit) {
  double carry_pit = 0;  // what the tone just ended overran into this sample
  for (;;) {
    if (in_tone_) {
      const Tone& tone = tones[next];
      const double length_pit = static_cast<double>(tone.end_pit - tone.start_pit);
      if (offset_pit_ < length_pit) return;
      carry_pit = offset_pit_ - length_pit;
      played_end_pit_ = tone.end_pit;
      next_number_ = tone.number + 1;
      in_tone_ = false;
      ++next;
    }
    if (next >= tones.size()) return;
    const Tone& tone = tones[next];
    // A tone queued to follow the last one follows it without a pause; after
    // a pause, a tone starts when the device's timeline reaches it.
    const bool follows = tone.start_pit == played_end_pit_;
    if (!follows && tone.start_pit > at_pit) return;
    in_tone_ = true;
    next_number_ = tone.number;
    offset_pit_ = follows ? carry_pit : 0;
    Correct(static_cast<double>(tone.start_pit) + offset_pit_ - at_pit);
  }
}

void SpeakerPlayer::Correct(double ahead_pit) {
  rate_ = 1.0 - std::clamp(ahead_pit / kFullCorrectionPit, -kMaxRateCorrection, kMaxRateCorrection);
}

void SpeakerPlayer::Fill(int64_t now_pit, std::span<int16_t> out) {
  size_t i = 0;
  for (const SoundRun& run : Plan(now_pit, static_cast<int>(out.size()))) {
    for (int n = 0; n < run.samples; ++n, ++i) {
      double wave = 0;
      if (run.freq_hz > 0) {
        phase_ += static_cast<double>(run.freq_hz) / rate_hz_;
        phase_ -= std::floor(phase_);
        wave = phase_ < 0.5 ? amplitude_ : -amplitude_;
      }
      filtered_ += alpha_ * (wave - filtered_);
      out[i] = static_cast<int16_t>(std::lround(filtered_));
    }
  }
}

}  // namespace talvanor
