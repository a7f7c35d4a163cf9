// The keyboard buffer with DOS key codes, and the key script (TALVANOR_KEYS)
// that presses keys at chosen moments so that every screen can be driven.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key.h"

namespace talvanor {

class Keyboard {
 public:
  // Keys the buffer holds, as many as the PC's keyboard buffer.
  static constexpr size_t kBufferKeys = 15;

  // A key press: counted for waits; the key goes into the buffer unless it
  // gives no character (a shift key, pressed as no key) or the buffer is full.
  void Press(Key key);
  // Takes one key out of the buffer; no key when it is empty.
  Key ReadKey();
  bool Empty() const { return buffer_.empty(); }
  void Clear() { buffer_.clear(); }
  // Number of key presses so far (shift keys included); waits compare it.
  uint64_t press_count() const { return press_count_; }

 private:
  std::deque<Key> buffer_;
  uint64_t press_count_ = 0;
};

// A scripted key press (no key for a shift key), or a close of the window.
struct ScriptedKey {
  Key key;
  bool close_window = false;
  int64_t delay_pit = 0;  // time that must pass after the previous press before this one
};

// The key script, parsed from TALVANOR_KEYS. Format (documented in the README):
// whitespace-separated tokens; a plain character is that key ("1", "s", "N"),
// several characters in one token are typed one after another; <name> is a
// named key: <esc> <enter> <tab> <space> <bs> <up> <down> <left> <right>
// <home> <end> <pgup> <pgdn> <ins> <del> <f1>..<f10> <shift> <close>;
// ~N lets N seconds (may have a fraction) pass before the next key.
// Each key is pressed when it is due and the program is waiting for input.
class KeyScript {
 public:
  // Throws std::invalid_argument with a clear message on a bad token.
  static KeyScript Parse(std::string_view text);

  bool Finished() const { return next_ >= keys_.size(); }
  const ScriptedKey* Peek() const { return Finished() ? nullptr : &keys_[next_]; }
  void Pop() { ++next_; }
  size_t size() const { return keys_.size(); }

 private:
  std::vector<ScriptedKey> keys_;
  size_t next_ = 0;
};

}  // namespace talvanor
