#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/sdl/sdl_parts.h"
#include "platform/speaker_player.h"
#include "platform/types.h"

namespace talvanor {
namespace {

constexpr int kRate = 48000;
constexpr int kBufferSamples = 512;
// The sound runs three buffers behind the clock, so a tone queued "now" is heard whole.
constexpr int64_t kLagPit = kPitHz * 3 * kBufferSamples / kRate;

// The sound libraries SDL tries in turn (ALSA above all) print lines of their
// own on standard error when there is no sound device; the game says it in
// one line of its own instead. Standard error is quiet while this lives.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0) ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

// The device takes the samples at its own pace; the player keeps every tone
// whole and in step with the clock.
class SdlSpeakerSound final : public SpeakerSound {
 public:
  SdlSpeakerSound(const Speaker& speaker, const Clock& clock, int volume)
      : clock_(clock), player_(speaker, kRate, kLagPit, volume) {}

  // Opens the audio device; on failure, why it did not open.
  std::string Open() {
    const QuietStandardError quiet;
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
    auto* sound = static_cast<SdlSpeakerSound*>(self);
    const auto count = static_cast<size_t>(bytes) / sizeof(int16_t);
    sound->player_.Fill(sound->clock_.NowPit(), {reinterpret_cast<int16_t*>(stream), count});
  }

  const Clock& clock_;
  SpeakerPlayer player_;
  SDL_AudioDeviceID device_ = 0;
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
