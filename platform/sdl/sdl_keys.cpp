#include "platform/sdl/sdl_parts.h"

#include <string>

#include "platform/types.h"

namespace talvanor {
namespace {

KeyPress Char(char c) { return KeyPress{std::string(1, c)}; }
KeyPress Extended(unsigned char scan) { return KeyPress{std::string(1, '\0') + static_cast<char>(scan)}; }

}  // namespace

std::optional<KeyPress> DosKeyForKeyDown(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Char(keys::kEnter);
    case SDLK_ESCAPE: return Char(keys::kEsc);
    case SDLK_TAB: return Char(keys::kTab);
    case SDLK_BACKSPACE: return Char('\b');
    case SDLK_UP: return Extended(keys::kScanUp);
    case SDLK_DOWN: return Extended(keys::kScanDown);
    case SDLK_LEFT: return Extended(keys::kScanLeft);
    case SDLK_RIGHT: return Extended(keys::kScanRight);
    case SDLK_HOME: return Extended(keys::kScanHome);
    case SDLK_END: return Extended(keys::kScanEnd);
    case SDLK_PAGEUP: return Extended(keys::kScanPageUp);
    case SDLK_PAGEDOWN: return Extended(keys::kScanPageDown);
    case SDLK_INSERT: return Extended(keys::kScanInsert);
    case SDLK_DELETE: return Extended(keys::kScanDelete);
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT: return KeyPress{};
    default: break;
  }
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10)
    return Extended(static_cast<unsigned char>(keys::kScanF1 + (key.sym - SDLK_F1)));
  // Ctrl + letter gives a control character and no text input.
  if ((key.mod & KMOD_CTRL) && key.sym >= SDLK_a && key.sym <= SDLK_z)
    return Char(static_cast<char>(key.sym - SDLK_a + 1));
  return std::nullopt;
}

std::vector<KeyPress> DosKeysForText(const char* utf8) {
  std::vector<KeyPress> presses;
  for (const char* p = utf8; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 32 && c < 127) presses.push_back(Char(static_cast<char>(c)));
  }
  return presses;
}

}  // namespace talvanor
