// Pieces of the SDL back-end: key mapping and the PC speaker's sound.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace talvanor {

class Speaker;
class Clock;

// "call: SDL's own account of why it failed", for every message about a failed SDL call.
std::string SdlFailure(const char* call);

// The DOS key for a key-down event that gives no text input: Enter, Esc,
// Tab, Backspace, the extended keys, shift keys (a press of no key) and
// Ctrl + letter. Printable keys come through text input.
std::optional<Key> DosKeyForKeyDown(const SDL_Keysym& key);
// The keys of a text input: its ASCII characters (code page 437 agrees with
// ASCII there); other characters have no DOS key here.
std::vector<Key> DosKeysForText(const char* utf8);

// A square wave following the speaker's tone queue on the real clock.
class SpeakerSound {
 public:
  virtual ~SpeakerSound() = default;
};
// Opens an audio device; nothing (after one notice line) when none opens.
std::unique_ptr<SpeakerSound> OpenSpeakerSound(const Speaker& speaker, const Clock& clock, int volume);

}  // namespace talvanor
