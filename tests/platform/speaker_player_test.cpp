#include "platform/speaker_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace talvanor {
namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 512;
constexpr double kPitPerSample = static_cast<double>(kPitHz) / kRate;
constexpr int64_t kLagPit = kPitHz * 3 * kBuffer / kRate;
constexpr int64_t kTickTonePit = 33 * kPitPerToneStep;  // a tone of one tick
constexpr int64_t kMsPit = kPitHz / 1000;

// How a sound device asks for its buffers.
struct Device {
  const char* name;
  double pace = 1.0;   // samples taken per sample of clock time (1.07: 7% fast)
  int burst = 1;       // buffers asked for at once
  int late_every = 0;  // one request in so many comes late...
  int64_t late_pit = 0;
};

// A program playing tones as Machine::PlayTone does: each waits until the
// tone before has at most one step left, then is queued.
struct Sequence {
  int64_t at_pit;
  std::vector<int> freqs_hz;
  int64_t length_pit = kTickTonePit;
};

struct Queued {
  int freq_hz;
  int64_t start_pit;
  int64_t length_pit;
  bool opens_sequence;
};

class Program {
 public:
  Program(Speaker& speaker, std::vector<Sequence> sequences)
      : speaker_(speaker), sequences_(std::move(sequences)) {}

  void RunUntil(int64_t now_pit) {
    for (; sequence_ < sequences_.size(); ++sequence_, tone_ = 0) {
      const Sequence& s = sequences_[sequence_];
      for (; tone_ < s.freqs_hz.size(); ++tone_) {
        const int64_t at = speaker_.ReadyAtPit(std::max(s.at_pit, last_pit_));
        if (at > now_pit) return;
        speaker_.Forget(at - kPitHz);
        const int64_t start = std::max(at, speaker_.queue_end_pit());
        speaker_.Queue(at, s.freqs_hz[tone_], s.length_pit);
        queued.push_back({s.freqs_hz[tone_], start, s.length_pit, tone_ == 0});
        last_pit_ = at;
      }
    }
  }

  std::vector<Queued> queued;  // index = tone number

 private:
  Speaker& speaker_;
  std::vector<Sequence> sequences_;
  size_t sequence_ = 0;
  size_t tone_ = 0;
  int64_t last_pit_ = 0;
};

// One stretch of samples of a tone, as the device took them.
struct Heard {
  int64_t number;
  int freq_hz;
  int64_t first_sample;
  int64_t samples;
};

// Lets the device take samples until `until_pit`; the runs, joined.
std::vector<Heard> Record(const Device& device, Speaker& speaker, Program& program, int64_t until_pit) {
  SpeakerPlayer player(speaker, kRate, kLagPit, 50);
  std::vector<Heard> heard;
  int64_t sample = 0;
  int64_t request_pit = 0;
  const double buffer_pit = kBuffer * kPitPerSample / device.pace;
  for (int k = 0; request_pit < until_pit; ++k) {
    int64_t due = std::llround((k / device.burst) * device.burst * buffer_pit);
    if (device.late_every > 0 && k % device.late_every == device.late_every - 1) due += device.late_pit;
    request_pit = std::max(request_pit, due);  // a late request delays those after it
    program.RunUntil(request_pit);
    for (const SoundRun& run : player.Plan(request_pit, kBuffer)) {
      if (run.tone_number >= 0) {
        if (!heard.empty() && heard.back().number == run.tone_number &&
            heard.back().first_sample + heard.back().samples == sample)
          heard.back().samples += run.samples;
        else
          heard.push_back({run.tone_number, run.freq_hz, sample, run.samples});
      }
      sample += run.samples;
    }
  }
  return heard;
}

// Every queued tone was heard once, whole, at its frequency and in order;
// a tone after a pause was heard when the lagging clock reached it.
void ExpectWholeAndInStep(const Device& device, const std::vector<Queued>& queued,
                          const std::vector<Heard>& heard, int64_t step_bound_pit) {
  SCOPED_TRACE(device.name);
  ASSERT_EQ(heard.size(), queued.size());
  for (size_t n = 0; n < heard.size(); ++n) {
    SCOPED_TRACE("tone " + std::to_string(n));
    ASSERT_EQ(heard[n].number, static_cast<int64_t>(n));
    EXPECT_EQ(heard[n].freq_hz, queued[n].freq_hz);
    const double nominal = static_cast<double>(queued[n].length_pit) / kPitPerSample;
    EXPECT_GE(static_cast<double>(heard[n].samples), nominal / (1 + SpeakerPlayer::kMaxRateCorrection) - 1);
    EXPECT_LE(static_cast<double>(heard[n].samples), nominal / (1 - SpeakerPlayer::kMaxRateCorrection) + 1);
    // Tones queued one after the other are heard so, unless the device takes
    // samples faster than the player can slow down, or asks for samples the
    // lag does not cover after a late request.
    if (n > 0 && queued[n].start_pit == queued[n - 1].start_pit + queued[n - 1].length_pit &&
        device.pace <= 1 + SpeakerPlayer::kMaxRateCorrection && device.late_pit < kLagPit) {
      EXPECT_EQ(heard[n].first_sample, heard[n - 1].first_sample + heard[n - 1].samples);
    }
    // When the device plays the sample, against when it was queued.
    const double heard_pit = static_cast<double>(heard[n].first_sample) * kPitPerSample / device.pace;
    const double delay_pit = heard_pit - static_cast<double>(queued[n].start_pit);
    if (queued[n].opens_sequence || step_bound_pit > 0) {
      EXPECT_NEAR(delay_pit, kLagPit, queued[n].opens_sequence ? 40 * kMsPit : step_bound_pit);
    }
  }
}

const Device kDevices[] = {
    {"steady"},
    {"7% fast (SDL's disk driver)", 1.07},
    {"7% slow", 0.93},
    {"3% fast", 1.03},
    {"3% slow", 0.97},
    {"four buffers at once", 1.0, 4},
    {"every fifth request 25 ms late", 1.0, 1, 5, 25 * kMsPit},
    {"a request 120 ms late now and then", 1.0, 1, 97, 120 * kMsPit},
    {"fast, in pairs and late", 1.05, 2, 7, 15 * kMsPit},
};

TEST(SpeakerPlayer, EveryToneIsPlayedWholeWhateverTheDevicesPace) {
  // The menu's key tones, once a second, and a run of the shortest tones.
  const std::vector<int> menu_key = {5000, 37, 1000, 37, 1000, 37};
  std::vector<Sequence> sequences;
  for (int press = 0; press < 6; ++press) sequences.push_back({(3 + 10 * press) * kPitHz / 10, menu_key});
  sequences.push_back({63 * kPitHz / 10, {440, 880, 0, 440, 37, 2000, 880, 440}, kPitPerToneStep});
  sequences.push_back({66 * kPitHz / 10, {0, 1000, 0}, 5 * kPitPerToneStep});
  for (const Device& device : kDevices) {
    Speaker speaker;
    Program program(speaker, sequences);
    const std::vector<Heard> heard = Record(device, speaker, program, 7 * kPitHz);
    ExpectWholeAndInStep(device, program.queued, heard, 0);
  }
}

TEST(SpeakerPlayer, KeepsInStepThroughALongRunOfTones) {
  // A battle with sound plays tone after tone without a pause for minutes.
  std::vector<int> freqs;
  for (int i = 0; i < 200; ++i) freqs.push_back(i % 2 == 0 ? 1000 * (i % 10) : 37);
  const Device devices[] = {{"2% fast", 1.02}, {"2% slow", 0.98}, {"four buffers at once", 1.0, 4},
                            {"every fifth request 25 ms late", 1.0, 1, 5, 25 * kMsPit}};
  for (const Device& device : devices) {
    Speaker speaker;
    Program program(speaker, {{kPitHz / 10, freqs}});
    const std::vector<Heard> heard = Record(device, speaker, program, 13 * kPitHz);
    ExpectWholeAndInStep(device, program.queued, heard, 45 * kMsPit);
  }
}

// A steady device and the clock stepping with it.
struct SteadyDevice {
  explicit SteadyDevice(const Speaker& speaker) : player(speaker, kRate, kLagPit, 50) {}

  int64_t NowPit() const { return std::llround(buffers * kBuffer * kPitPerSample); }
  // Takes buffers until the clock reaches `until_pit`, counting samples per tone.
  void RunUntil(int64_t until_pit) {
    for (; NowPit() < until_pit; ++buffers)
      for (const SoundRun& run : player.Plan(NowPit(), kBuffer)) samples[run.tone_number] += run.samples;
  }

  SpeakerPlayer player;
  int64_t buffers = 0;
  std::map<int64_t, int64_t> samples;  // by tone number; -1 silence
};

TEST(SpeakerPlayer, AStopEndsTheToneInPlayAndDropsTheRest) {
  Speaker speaker;
  SteadyDevice device(speaker);
  speaker.Queue(0, 1000, kPitHz);  // tone 0, a second long
  speaker.Queue(0, 2000, kPitHz);  // tone 1
  device.RunUntil(3 * kPitHz / 10);
  const int64_t stop_pit = device.NowPit();
  speaker.Queue(stop_pit, 500, 0);
  speaker.Queue(stop_pit, 500, kTickTonePit);  // tone 2, right after the stop
  device.RunUntil(kPitHz);
  EXPECT_NEAR(static_cast<double>(device.samples[0]), static_cast<double>(stop_pit) / kPitPerSample, 2);
  EXPECT_EQ(device.samples.count(1), 0u);
  EXPECT_NEAR(static_cast<double>(device.samples[2]), kTickTonePit / kPitPerSample, 2);
}

TEST(SpeakerPlayer, FillPlaysASquareWaveOfTheTonesFrequency) {
  Speaker speaker;
  SpeakerPlayer player(speaker, kRate, kLagPit, 50);
  speaker.Queue(0, 1000, kTickTonePit);
  std::vector<int16_t> out(kRate / 5);
  for (size_t at = 0; at < out.size(); at += kBuffer)
    player.Fill(std::llround(static_cast<double>(at) * kPitPerSample),
                std::span(out).subspan(at, std::min<size_t>(kBuffer, out.size() - at)));
  // Silent until the lag has passed, then half periods of 24 samples for the
  // length of the tone, then silent again.
  const auto lag = static_cast<size_t>(kLagPit / kPitPerSample);
  EXPECT_TRUE(std::all_of(out.begin(), out.begin() + static_cast<ptrdiff_t>(lag) - 1,
                          [](int16_t x) { return x == 0; }));
  std::vector<size_t> crossings;  // where the sign changes, passing over zeros
  int sign = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const int here = (out[i] > 0) - (out[i] < 0);
    if (here != 0 && sign != 0 && here != sign) crossings.push_back(i);
    if (here != 0) sign = here;
  }
  ASSERT_GE(crossings.size(), 100u);
  for (size_t k = 1; k < crossings.size(); ++k)
    EXPECT_NEAR(static_cast<double>(crossings[k] - crossings[k - 1]), 24, 1) << "half period " << k;
  EXPECT_NEAR(static_cast<double>(crossings.back() - lag), kTickTonePit / kPitPerSample, 30);
  EXPECT_EQ(out.back(), 0);
}

}  // namespace
}  // namespace talvanor
