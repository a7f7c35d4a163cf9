#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/sdl/sdl_parts.h"
#include "platform/speaker.h"
#include "platform/types.h"

namespace talvanor {
namespace {

constexpr int kRate = 48000;
constexpr int kBufferSamples = 512;
// The sound runs this far behind the clock, so a tone queued "now" is heard whole.
constexpr int64_t kLagPit = kPitHz * 3 * kBufferSamples / kRate;
// Beyond this drift from the clock the sound jumps back in step.
constexpr int64_t kResyncPit = kPitHz / 10;
// A gentle low-pass takes the edge off the square wave.
constexpr double kCutoffHz = 3500.0;

class SdlSpeakerSound final : public SpeakerSound {
 public:
  SdlSpeakerSound(const Speaker& speaker, const Clock& clock, int volume)
      : speaker_(speaker), clock_(clock), amplitude_(volume / 100.0 * 0.3 * 32767.0) {}

  // Opens the audio device; on failure, why it did not open.
  std::string Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SdlFailure("SDL_InitSubSystem");
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = &SdlSpeakerSound::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      const std::string failure = SdlFailure("SDL_OpenAudioDevice");
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return failure;
    }
    SDL_PauseAudioDevice(device_, 0);
    return "";
  }

  ~SdlSpeakerSound() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 private:
  static void Callback(void* self, Uint8* stream, int bytes) {
    static_cast<SdlSpeakerSound*>(self)->Fill(reinterpret_cast<int16_t*>(stream),
                                              bytes / static_cast<int>(sizeof(int16_t)));
  }

  void Fill(int16_t* out, int count) {
    const int64_t target = clock_.NowPit() - kLagPit;
    if (!started_ || std::llabs(position_pit_ - target) > kResyncPit) {
      position_pit_ = target;
      started_ = true;
    }
    const double pit_per_sample = static_cast<double>(kPitHz) / kRate;
    const int64_t end_pit = position_pit_ + static_cast<int64_t>(count * pit_per_sample) + 1;
    const std::vector<Tone> tones = speaker_.TonesBetween(position_pit_, end_pit);
    const double alpha = 1.0 - std::exp(-2.0 * M_PI * kCutoffHz / kRate);
    size_t t = 0;
    for (int i = 0; i < count; ++i) {
      const int64_t pit = position_pit_ + static_cast<int64_t>(i * pit_per_sample);
      while (t < tones.size() && tones[t].end_pit <= pit) ++t;
      double wave = 0;
      if (t < tones.size() && tones[t].start_pit <= pit && tones[t].freq_hz > 0) {
        phase_ += static_cast<double>(tones[t].freq_hz) / kRate;
        phase_ -= std::floor(phase_);
        wave = phase_ < 0.5 ? amplitude_ : -amplitude_;
      }
      filtered_ += alpha * (wave - filtered_);
      out[i] = static_cast<int16_t>(std::lround(filtered_));
    }
    position_pit_ += static_cast<int64_t>(count * pit_per_sample);
  }

  const Speaker& speaker_;
  const Clock& clock_;
  double amplitude_;
  SDL_AudioDeviceID device_ = 0;
  bool started_ = false;
  int64_t position_pit_ = 0;
  double phase_ = 0;
  double filtered_ = 0;
};

class Silence final : public SpeakerSound {};

}  // namespace

std::unique_ptr<SpeakerSound> OpenSpeakerSound(const Speaker& speaker, const Clock& clock, int volume) {
  auto sound = std::make_unique<SdlSpeakerSound>(speaker, clock, volume);
  const std::string failure = sound->Open();
  if (failure.empty()) return sound;
  std::fprintf(stderr, "talvanor: no audio device (%s), playing silently\n", failure.c_str());
  return std::make_unique<Silence>();
}

}  // namespace talvanor
