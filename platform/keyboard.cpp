/*
 * Holds the keyboard buffer and turns key-script text into a list of scripted keys. Press counts
 * every press, even a dropped one, and ReadKey hands keys back in the order they came. Parse
 * splits the text on whitespace, adds up ~ delays onto the next key, and expands each other token
 * into characters and <named> keys.
 */
#include "platform/keyboard.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/types.h"

namespace talvanor {

void Keyboard::Press(Key key) {
  // Counted before the buffer check, so a shift press or a key dropped by a full buffer still ends
  // a wait that compares press_count.
  ++press_count_;
  // A full buffer drops the key, as the PC's did (with a beep the game never heard).
  if (key && buffer_.size() < kBufferKeys) buffer_.push_back(key);
}

Key Keyboard::ReadKey() {
  if (buffer_.empty()) return Key();
  const Key key = buffer_.front();
  buffer_.pop_front();
  return key;
}

namespace {

// Converts "~SECONDS" to PIT ticks, rounded: "~0.5" gives half of kPitHz. "~1x", negatives,
// infinities and values above 1e6 seconds throw.
int64_t ParseDelay(std::string_view token) {
  const std::string number(token.substr(1));
  char* end = nullptr;
  const double seconds = std::strtod(number.c_str(), &end);
  if (number.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 1e6)
    throw std::invalid_argument("bad key script delay \"" + std::string(token) +
                                "\" (expected ~SECONDS, for example ~2 or ~0.5)");
  return std::llround(seconds * static_cast<double>(kPitHz));
}

}  // namespace

KeyScript KeyScript::Parse(std::string_view text) {
  KeyScript script;
  int64_t delay = 0;
  // Gives the next key all the delay gathered so far, then resets it, so "~1 ~2 a" waits three
  // seconds before 'a'; a delay after the last key is never used.
  auto add = [&](ScriptedKey key) {
    key.delay_pit = delay;
    delay = 0;
    script.keys_.push_back(std::move(key));
  };
  size_t i = 0;
  while (i < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    const std::string_view token = text.substr(i, end - i);
    i = end;
    // A lone "~" is not a delay but the tilde key itself.
    if (token.size() > 1 && token[0] == '~') {
      delay += ParseDelay(token);
      continue;
    }
    // Characters typed one after another; <name> within a token is a named key,
    // a '<' without a closing '>' is the character itself.
    for (size_t k = 0; k < token.size(); ++k) {
      const size_t close = token[k] == '<' ? token.find('>', k + 1) : std::string_view::npos;
      // An empty name "<>" is no named key: '<' is typed, and the next pass types '>'.
      if (close == std::string_view::npos || close == k + 1) {
        add({Key::Char(token[k])});
        continue;
      }
      const std::string name = AsciiLower(token.substr(k + 1, close - k - 1));
      k = close;
      // Checked before NamedKey: <close> is a window close carrying no key.
      if (name == "close") {
        add({Key(), true});
        continue;
      }
      const std::optional<Key> found = NamedKey(name);
      if (!found)
        throw std::invalid_argument("unknown key <" + name +
                                    "> in the key script (known: <esc> <enter> <tab> <space> <bs> "
                                    "<up> <down> <left> <right> <home> <end> <pgup> <pgdn> <ins> "
                                    "<del> <f1>..<f10> <shift> <close>)");
      add({*found});
    }
  }
  return script;
}

}  // namespace talvanor
