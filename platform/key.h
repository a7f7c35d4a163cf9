// One key as the keyboard hands it to a program: no key, an ordinary key
// (its code page 437 character: Enter 13, Esc 27, Tab 9) or an extended key
// (character 0 and a scan code on the PC). The one place that knows the
// extended keys and the names the key script gives keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ascii.h"

namespace talvanor {

class Key {
 public:
  constexpr Key() = default;  // no key
  static constexpr Key Char(char c) { return Key(Kind::kChar, static_cast<uint8_t>(c)); }
  static constexpr Key Extended(uint8_t scan) { return Key(Kind::kExtended, scan); }

  constexpr bool none() const { return kind_ == Kind::kNone; }
  constexpr explicit operator bool() const { return !none(); }
  constexpr bool is_char() const { return kind_ == Kind::kChar; }
  constexpr bool is_extended() const { return kind_ == Kind::kExtended; }
  // The character of an ordinary key; 0 for no key and for an extended key.
  constexpr char character() const { return is_char() ? static_cast<char>(code_) : '\0'; }
  // The scan code of an extended key; 0 otherwise.
  constexpr uint8_t scan() const { return is_extended() ? code_ : 0; }
  // An ordinary key whose character is `c` exactly.
  constexpr bool Is(char c) const { return is_char() && character() == c; }
  // The character with a-z turned into capitals, as keys are compared; 0
  // for no key and for an extended key.
  constexpr char Capital() const { return AsciiUpper(character()); }

  // The key's DOS code text: "", one character, or character 0 and the scan code.
  std::string Code() const;

  constexpr bool operator==(const Key&) const = default;

 private:
  enum class Kind : uint8_t { kNone, kChar, kExtended };
  constexpr Key(Kind kind, uint8_t code) : kind_(kind), code_(code) {}
  Kind kind_ = Kind::kNone;
  uint8_t code_ = 0;
};

namespace keys {
inline constexpr Key kEnter = Key::Char(13);
inline constexpr Key kEsc = Key::Char(27);
inline constexpr Key kTab = Key::Char(9);
inline constexpr Key kBackspace = Key::Char(8);
inline constexpr Key kSpace = Key::Char(' ');
inline constexpr Key kUp = Key::Extended(72);
inline constexpr Key kDown = Key::Extended(80);
inline constexpr Key kLeft = Key::Extended(75);
inline constexpr Key kRight = Key::Extended(77);
inline constexpr Key kHome = Key::Extended(71);
inline constexpr Key kEnd = Key::Extended(79);
inline constexpr Key kPageUp = Key::Extended(73);
inline constexpr Key kPageDown = Key::Extended(81);
inline constexpr Key kInsert = Key::Extended(82);
inline constexpr Key kDelete = Key::Extended(83);
// F1-F10: scan codes 59-68.
constexpr Key Function(int n) { return Key::Extended(static_cast<uint8_t>(58 + n)); }
}  // namespace keys

// The key a key-script name stands for ("esc", "up", "f10", ...; any case).
// A key that gives no character ("shift") is no key; nullopt for an unknown name.
std::optional<Key> NamedKey(std::string_view name);

}  // namespace talvanor
