/*
 * Turns SDL keyboard input into DOS keys: key-down events give the keys that produce no text, and
 * text-input strings give the printable characters, so each key press is reported once.
 */
#include "platform/sdl/sdl_parts.h"

namespace talvanor {

std::optional<Key> DosKeyForKeyDown(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return keys::kEnter;
    case SDLK_ESCAPE: return keys::kEsc;
    case SDLK_TAB: return keys::kTab;
    case SDLK_BACKSPACE: return keys::kBackspace;
    case SDLK_UP: return keys::kUp;
    case SDLK_DOWN: return keys::kDown;
    case SDLK_LEFT: return keys::kLeft;
    case SDLK_RIGHT: return keys::kRight;
    case SDLK_HOME: return keys::kHome;
    case SDLK_END: return keys::kEnd;
    case SDLK_PAGEUP: return keys::kPageUp;
    case SDLK_PAGEDOWN: return keys::kPageDown;
    case SDLK_INSERT: return keys::kInsert;
    case SDLK_DELETE: return keys::kDelete;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    // A modifier alone yields an empty Key rather than nullopt, so it counts as handled.
    case SDLK_RALT: return Key();
    default: break;
  }
  // F1 to F10 map by their offset from F1; for example, F3 gives Function(3).
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) return keys::Function(1 + (key.sym - SDLK_F1));
  // Ctrl + letter gives a control character and no text input.
  if ((key.mod & KMOD_CTRL) && key.sym >= SDLK_a && key.sym <= SDLK_z)
    return Key::Char(static_cast<char>(key.sym - SDLK_a + 1));
  return std::nullopt;
}

std::vector<Key> DosKeysForText(const char* utf8) {
  std::vector<Key> keys;
  for (const char* p = utf8; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // Only bytes 32 to 126 pass, and every byte of a multi-byte UTF-8 character is 128 or more, so
    // such characters are dropped whole.
    if (c >= 32 && c < 127) keys.push_back(Key::Char(static_cast<char>(c)));
  }
  return keys;
}

}  // namespace talvanor
