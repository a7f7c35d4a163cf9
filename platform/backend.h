// How the machine meets the outside world: a window or nothing. The game logic
// never sees SDL; only platform/sdl/ does.
#pragma once

#include <memory>
#include <string>

#include "platform/backend_picture.h"
#include "platform/keyboard.h"

namespace talvanor {

class Screen;
class Speaker;
class Clock;

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the screen if it changed and a display refresh is due; cheap when not.
  virtual void Present(const Screen& screen) = 0;
  // Delivers pending window events: key presses into `keyboard`. Throws
  // GameClosed when the window is closed.
  virtual void PumpEvents(Keyboard& keyboard) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual bool headless() const = 0;
};

struct BackendOptions {
  bool want_video = true;    // TALVANOR_VIDEO != none
  bool want_audio = true;    // TALVANOR_AUDIO != none and not TALVANOR_FAST
  int volume = 50;           // TALVANOR_VOLUME, 0-100
  int scale = 2;             // initial window scale
  Scaling scaling = Scaling::Auto;  // TALVANOR_SCALE
};

// No window, no sound.
std::unique_ptr<Backend> MakeHeadlessBackend();
// An SDL2 window (and audio following `speaker` on `clock`). Falls back to the
// headless back-end, with one notice line on standard error, when no display
// is available; plays silently when no audio device opens.
std::unique_ptr<Backend> MakeSdlBackend(const BackendOptions& options, const Speaker& speaker,
                                        const Clock& clock);

}  // namespace talvanor
