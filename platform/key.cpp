/*
 * Turns a key into its DOS code text, and looks up key-script names: first in a fixed table of
 * sixteen names, then as f1 to f10.
 */
#include "platform/key.h"

#include <array>
#include <utility>

namespace talvanor {

// An extended key gives character 0 then its scan code, so kUp gives {0, 72}; no key gives "".
std::string Key::Code() const {
  if (is_char()) return std::string(1, character());
  if (is_extended()) return std::string{'\0', static_cast<char>(code_)};
  return "";
}

std::optional<Key> NamedKey(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, Key>, 16> kNames = {{
      {"esc", keys::kEsc},       {"enter", keys::kEnter},   {"tab", keys::kTab},
      {"space", keys::kSpace},   {"bs", keys::kBackspace},  {"up", keys::kUp},
      {"down", keys::kDown},     {"left", keys::kLeft},     {"right", keys::kRight},
      {"home", keys::kHome},     {"end", keys::kEnd},       {"pgup", keys::kPageUp},
      {"pgdn", keys::kPageDown}, {"ins", keys::kInsert},    {"del", keys::kDelete},
      {"shift", Key()},
  }};
  // Names are lowered first, so "ESC" and "Esc" both match "esc".
  const std::string lower = AsciiLower(name);
  for (const auto& [known, key] : kNames)
    if (lower == known) return key;
  // f1 .. f10
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
    // Only "f10" is taken as two digits; "f0", "f11" and "fx" fall through to nullopt, and "f3"
    // gives scan code 61.
    const std::string_view digits = std::string_view(lower).substr(1);
    if (digits == "10") return keys::Function(10);
    if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '9') return keys::Function(digits[0] - '0');
  }
  return std::nullopt;
}

}  // namespace talvanor
