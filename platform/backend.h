// How the machine meets the outside world: a window or nothing. The game logic
// never sees SDL; only platform/sdl/ does, and it is a module of its own.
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

// How the window opens (TALVANOR_VIDEO=none opens none).
struct BackendOptions {
  bool want_audio = true;           // TALVANOR_AUDIO != none and not TALVANOR_FAST
  int volume = 50;                  // TALVANOR_VOLUME, 0-100
  Scaling scaling = Scaling::kAuto;  // TALVANOR_SCALE
};

// No window, no sound.
std::unique_ptr<Backend> MakeHeadlessBackend();
// A window (and sound following `speaker` on `clock`), from the window and
// sound module beside the executable, which is loaded only now. Falls back to
// the headless back-end, with one notice line on standard error, when the
// module or a library it needs cannot be loaded or no display is available;
// plays silently when no audio device opens.
std::unique_ptr<Backend> MakeWindowBackend(const BackendOptions& options, const Speaker& speaker,
                                           const Clock& clock);

}  // namespace talvanor
