#include "platform/keyboard.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "platform/types.h"

namespace talvanor {

void Keyboard::Press(const KeyPress& key) {
  ++press_count_;
  if (!key.code.empty()) buffer_.push_back(key.code);
}

std::string Keyboard::ReadKey() {
  if (buffer_.empty()) return "";
  std::string key = std::move(buffer_.front());
  buffer_.pop_front();
  return key;
}

namespace {

std::string Extended(unsigned char scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// The named keys of the script; "close" is handled apart.
const std::map<std::string, std::string>& NamedKeys() {
  static const std::map<std::string, std::string> names = [] {
    std::map<std::string, std::string> m = {
        {"esc", std::string(1, keys::kEsc)},
        {"enter", std::string(1, keys::kEnter)},
        {"tab", std::string(1, keys::kTab)},
        {"space", " "},
        {"bs", "\b"},
        {"up", Extended(keys::kScanUp)},
        {"down", Extended(keys::kScanDown)},
        {"left", Extended(keys::kScanLeft)},
        {"right", Extended(keys::kScanRight)},
        {"home", Extended(keys::kScanHome)},
        {"end", Extended(keys::kScanEnd)},
        {"pgup", Extended(keys::kScanPageUp)},
        {"pgdn", Extended(keys::kScanPageDown)},
        {"ins", Extended(keys::kScanInsert)},
        {"del", Extended(keys::kScanDelete)},
        {"shift", ""},
    };
    for (int i = 1; i <= 10; ++i) m[std::string("f").append(std::to_string(i))] = Extended(keys::kScanF1 + i - 1);
    return m;
  }();
  return names;
}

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
    if (token.size() > 1 && token[0] == '~') {
      delay += ParseDelay(token);
      continue;
    }
    // Characters typed one after another; <name> within a token is a named key,
    // a '<' without a closing '>' is the character itself.
    for (size_t k = 0; k < token.size(); ++k) {
      const size_t close = token[k] == '<' ? token.find('>', k + 1) : std::string_view::npos;
      if (close == std::string_view::npos || close == k + 1) {
        add({KeyPress{std::string(1, token[k])}});
        continue;
      }
      std::string name(token.substr(k + 1, close - k - 1));
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      k = close;
      if (name == "close") {
        add({KeyPress{}, true});
        continue;
      }
      const auto found = NamedKeys().find(name);
      if (found == NamedKeys().end())
        throw std::invalid_argument("unknown key <" + name +
                                    "> in the key script (known: <esc> <enter> <tab> <space> <bs> "
                                    "<up> <down> <left> <right> <home> <end> <pgup> <pgdn> <ins> "
                                    "<del> <f1>..<f10> <shift> <close>)");
      add({KeyPress{found->second}});
    }
  }
  return script;
}

}  // namespace talvanor
