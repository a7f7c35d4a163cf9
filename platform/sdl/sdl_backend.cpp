// The game's window: the 16-colour screen scaled up, keys as DOS codes, and
// the PC speaker's sound.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>

#include "platform/backend.h"
#include "platform/backend_module.h"
#include "platform/backend_picture.h"
#include "platform/internal.h"
#include "platform/png_writer.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_parts.h"
#include "platform/types.h"

namespace talvanor {
namespace {

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(Scaling scaling) : scaling_(scaling) {}

  ~SdlBackend() override {
    sound_.reset();
    if (prescaled_) SDL_DestroyTexture(prescaled_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();  // the window is the process's only SDL user; this also ends SDL's D-Bus link
  }

  // Opens the window; on failure, why it did not open.
  std::string Open(const BackendOptions& options, const Speaker& speaker, const Clock& clock) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SdlFailure("SDL_InitSubSystem");
    // Without a display SDL falls back to drivers that show nothing; unless
    // one was asked for, that is no display.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER"))
      return "SDL found only its \"" + driver + "\" video driver";
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{};
    const WindowSize size = OpeningWindowSize(usable.w, usable.h);
    window_ = SDL_CreateWindow("Talvanor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) return SdlFailure("SDL_CreateWindow");
    SDL_SetWindowMinimumSize(window_, Screen::kWidth / 2, Screen::kMaxHeight / 2);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return SdlFailure("SDL_CreateRenderer");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 Screen::kWidth, Screen::kMaxHeight);
    if (!texture_) return SdlFailure("SDL_CreateTexture");
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
        mode.refresh_rate > 0)
      frame_ns_ = 1'000'000'000 / mode.refresh_rate;
    SDL_StartTextInput();
    if (options.want_audio) sound_ = OpenSpeakerSound(speaker, clock, options.volume);
    return "";
  }

  void Present(const Screen& screen) override {
    screen_ = &screen;
    if (screen.generation() == shown_generation_ && !redraw_) return;
    const int64_t now = SteadyNowNs();
    if (now - last_present_ns_ < frame_ns_) return;  // at most once per display refresh
    last_present_ns_ = now;
    shown_generation_ = screen.generation();
    redraw_ = false;
    Draw(screen);
  }

  void PumpEvents(Keyboard& keyboard) override {
    if (notice_until_ns_ && SteadyNowNs() >= notice_until_ns_) {
      notice_until_ns_ = 0;
      SDL_SetWindowTitle(window_, title_.c_str());
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT: throw GameClosed{};
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw GameClosed{};
          redraw_ = true;  // exposed, resized, restored: show the screen again
          break;
        case SDL_KEYDOWN: KeyDown(event.key.keysym, keyboard); break;
        case SDL_TEXTINPUT:
          for (const Key key : DosKeysForText(event.text.text)) keyboard.Press(key);
          break;
        default: break;
      }
    }
  }

  void SetTitle(const std::string& title) override {
    title_ = title;
    if (!notice_until_ns_) SDL_SetWindowTitle(window_, title.c_str());
  }
  bool headless() const override { return false; }

 private:
  void KeyDown(const SDL_Keysym& key, Keyboard& keyboard) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    if (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) {
      ToggleFullscreen();
      return;
    }
    if (key.sym == SDLK_F12) {
      SaveNumberedScreenshot();
      return;
    }
    if (const auto press = DosKeyForKeyDown(key)) keyboard.Press(*press);
  }

  void ToggleFullscreen() {
    if (!fullscreen_) SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      std::fprintf(stderr, "talvanor: %s\n", SdlFailure("SDL_SetWindowFullscreen").c_str());
      return;
    }
    fullscreen_ = !fullscreen_;
    // Without a window manager nothing gives the window its size back, and SDL
    // would go on drawing for the whole display: restore the size it had.
    if (!fullscreen_) SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
    redraw_ = true;
  }

  void SaveNumberedScreenshot() {
    if (!screen_) return;
    namespace fs = std::filesystem;
    for (int n = 0; n < 1000; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "talvanor-%03d.png", n);
      std::error_code ec;
      if (fs::exists(fs::symlink_status(name, ec))) continue;  // a link too, dangling or not
      try {
        WritePalettedPng(name, screen_->pixels(), Screen::kWidth, screen_->height(), kVgaPalette);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "talvanor: %s\n", error.what());
        return;
      }
      // Said outside the game's screens: on standard error and, for a moment, in the title.
      std::fprintf(stderr, "talvanor: screenshot saved as %s\n", fs::absolute(name, ec).c_str());
      SDL_SetWindowTitle(window_, (title_ + " - screenshot saved as " + name).c_str());
      notice_until_ns_ = SteadyNowNs() + kNoticeNs;
      return;
    }
  }

  // The screen at 4:3 as a VGA monitor shows it, letterboxed in black.
  void Draw(const Screen& screen) {
    const int height = screen.height();
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return ReportDrawFailure("SDL_LockTexture");
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
      const uint8_t* source = screen.pixels() + y * Screen::kWidth;
      for (int x = 0; x < Screen::kWidth; ++x) row[x] = 0xFF000000u | kVgaPalette[source[x] & 15];
    }
    SDL_UnlockTexture(texture_);

    int out_w = 0, out_h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0)
      return ReportDrawFailure("SDL_GetRendererOutputSize");
    const PictureRect place = PlacePicture(out_w, out_h, scaling_);
    const SDL_Rect target{place.x, place.y, place.w, place.h};
    const SDL_Rect source{0, 0, Screen::kWidth, height};
    if (CopyScaled(source, target)) SDL_RenderPresent(renderer_);
  }

  // Whole multiples are copied pixel for pixel. Other sizes are first blown up
  // to the next whole multiple and then smoothed down, so that every screen
  // pixel keeps the same width instead of some being a window pixel wider.
  bool CopyScaled(const SDL_Rect& source, const SDL_Rect& target) {
    const int kx = (target.w + source.w - 1) / source.w;
    const int ky = (target.h + source.h - 1) / source.h;
    const SDL_Rect blown_up{0, 0, source.w * kx, source.h * ky};
    const bool whole = target.w == blown_up.w && target.h == blown_up.h;
    const bool smoothed = !whole && Prescale(source, blown_up);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const bool copied = smoothed ? SDL_RenderCopy(renderer_, prescaled_, &blown_up, &target) == 0
                                 : SDL_RenderCopy(renderer_, texture_, &source, &target) == 0;
    if (!copied) ReportDrawFailure("SDL_RenderCopy");
    return copied;
  }

  // Draws the screen enlarged to `blown_up` into the prescaled texture.
  bool Prescale(const SDL_Rect& source, const SDL_Rect& blown_up) {
    if (prescale_failed_) return false;
    if (!prescaled_ || prescaled_w_ < blown_up.w || prescaled_h_ < blown_up.h) {
      if (prescaled_) SDL_DestroyTexture(prescaled_);
      prescaled_w_ = std::max(prescaled_w_, blown_up.w);
      prescaled_h_ = std::max(prescaled_h_, blown_up.h);
      prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     prescaled_w_, prescaled_h_);
      if (!prescaled_) return PrescaleFailed("SDL_CreateTexture");
      SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
    }
    if (SDL_SetRenderTarget(renderer_, prescaled_) != 0) return PrescaleFailed("SDL_SetRenderTarget");
    const bool copied = SDL_RenderCopy(renderer_, texture_, &source, &blown_up) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    return copied || PrescaleFailed("SDL_RenderCopy");
  }

  // Smoothing is an extra: without it the screen is still shown, unsmoothed.
  bool PrescaleFailed(const char* call) {
    std::fprintf(stderr, "talvanor: the window is shown unsmoothed: %s\n", SdlFailure(call).c_str());
    prescale_failed_ = true;
    return false;
  }

  void ReportDrawFailure(const char* call) {
    if (draw_failure_reported_) return;  // once, not at every frame
    draw_failure_reported_ = true;
    std::fprintf(stderr, "talvanor: cannot show the screen: %s\n", SdlFailure(call).c_str());
  }

  Scaling scaling_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* prescaled_ = nullptr;
  int prescaled_w_ = 0;
  int prescaled_h_ = 0;
  bool prescale_failed_ = false;
  bool draw_failure_reported_ = false;
  std::unique_ptr<SpeakerSound> sound_;
  const Screen* screen_ = nullptr;
  uint64_t shown_generation_ = ~uint64_t{0};
  bool redraw_ = true;
  bool fullscreen_ = false;
  int windowed_w_ = 0;
  int windowed_h_ = 0;
  int64_t frame_ns_ = 1'000'000'000 / 60;
  // How long the title tells of a saved screenshot.
  static constexpr int64_t kNoticeNs = 3'000'000'000;
  std::string title_ = "Talvanor";
  int64_t notice_until_ns_ = 0;  // 0: the title is the program's own
  int64_t last_present_ns_ = 0;
};

}  // namespace

std::string SdlFailure(const char* call) { return std::string(call) + ": " + SDL_GetError(); }

}  // namespace talvanor

// The module's entry (see platform/backend_module.h).
extern "C" talvanor::Backend* talvanor_open_window_backend(const talvanor::BackendOptions* options,
                                                           const talvanor::Speaker* speaker,
                                                           const talvanor::Clock* clock) {
  using namespace talvanor;
  auto backend = std::make_unique<SdlBackend>(options->scaling);
  const std::string failure = backend->Open(*options, *speaker, *clock);
  if (failure.empty()) return backend.release();
  backend.reset();
  std::fprintf(stderr, "talvanor: no display (%s), running headless\n", failure.c_str());
  return nullptr;
}
static_assert(std::is_same_v<decltype(&talvanor_open_window_backend), talvanor::OpenWindowBackendFunction>);
