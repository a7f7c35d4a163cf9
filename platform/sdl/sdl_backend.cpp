// The game's window: the 16-colour screen scaled up, keys as DOS codes, and
// the PC speaker's sound.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/png_writer.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_parts.h"
#include "platform/types.h"

namespace talvanor {
namespace {

class SdlBackend final : public Backend {
 public:
  ~SdlBackend() override {
    sound_.reset();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();  // the window is the process's only SDL user; this also ends SDL's D-Bus link
  }

  bool Open(const BackendOptions& options, const Speaker& speaker, const Clock& clock) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Without a display SDL falls back to drivers that show nothing; unless
    // one was asked for, that is no display.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    window_ = SDL_CreateWindow("Talvanor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               Screen::kWidth * options.scale, Screen::kMaxHeight * options.scale,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) return false;
    SDL_SetWindowMinimumSize(window_, Screen::kWidth / 2, Screen::kMaxHeight / 2);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 Screen::kWidth, Screen::kMaxHeight);
    if (!texture_) return false;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
        mode.refresh_rate > 0)
      frame_ns_ = 1'000'000'000 / mode.refresh_rate;
    SDL_StartTextInput();
    if (options.want_audio) sound_ = OpenSpeakerSound(speaker, clock, options.volume);
    return true;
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

  void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }
  bool headless() const override { return false; }

 private:
  void KeyDown(const SDL_Keysym& key, Keyboard& keyboard) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    if (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) {
      fullscreen_ = !fullscreen_;
      SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      redraw_ = true;
      return;
    }
    if (key.sym == SDLK_F12) {
      SaveNumberedScreenshot();
      return;
    }
    if (const auto press = DosKeyForKeyDown(key)) keyboard.Press(*press);
  }

  void SaveNumberedScreenshot() {
    if (!screen_) return;
    namespace fs = std::filesystem;
    for (int n = 0; n < 1000; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "talvanor-%03d.png", n);
      std::error_code ec;
      if (fs::exists(name, ec)) continue;
      try {
        WritePalettedPng(name, screen_->pixels(), Screen::kWidth, screen_->height(), kVgaPalette);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "talvanor: %s\n", error.what());
      }
      return;
    }
  }

  // The screen at 4:3 as a VGA monitor shows it (the 350-line screen
  // stretched to the same shape), integer-scaled where the window allows,
  // letterboxed in black.
  void Draw(const Screen& screen) {
    void* pixels = nullptr;
    int pitch = 0;
    const int height = screen.height();
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
      for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        const uint8_t* source = screen.pixels() + y * Screen::kWidth;
        for (int x = 0; x < Screen::kWidth; ++x) row[x] = 0xFF000000u | kVgaPalette[source[x] & 15];
      }
      SDL_UnlockTexture(texture_);
    }
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    SDL_Rect target;
    const int scale = std::min(out_w / Screen::kWidth, out_h / Screen::kMaxHeight);
    if (scale >= 1) {
      target.w = Screen::kWidth * scale;
      target.h = Screen::kMaxHeight * scale;
    } else {  // smaller than the screen: fit, keeping 4:3
      target.w = std::min(out_w, out_h * 4 / 3);
      target.h = target.w * 3 / 4;
    }
    target.x = (out_w - target.w) / 2;
    target.y = (out_h - target.h) / 2;
    const SDL_Rect source{0, 0, Screen::kWidth, height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, &source, &target);
    SDL_RenderPresent(renderer_);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<SpeakerSound> sound_;
  const Screen* screen_ = nullptr;
  uint64_t shown_generation_ = ~uint64_t{0};
  bool redraw_ = true;
  bool fullscreen_ = false;
  int64_t frame_ns_ = 1'000'000'000 / 60;
  int64_t last_present_ns_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const BackendOptions& options, const Speaker& speaker,
                                        const Clock& clock) {
  if (options.want_video) {
    auto backend = std::make_unique<SdlBackend>();
    if (backend->Open(options, speaker, clock)) return backend;
  }
  if (options.want_video) std::fputs("talvanor: no display, running headless\n", stderr);
  return MakeHeadlessBackend();
}

}  // namespace talvanor
