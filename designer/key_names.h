// Key codes as Machine::ReadKey gives them: one character, or character 0
// followed by the scan code of an extended key.
#pragma once

#include <cctype>
#include <string>

namespace talvanor {

inline bool IsExtendedKey(const std::string& key, unsigned char scan) {
  return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == scan;
}

inline bool IsCharKey(const std::string& key, char c) { return key.size() == 1 && key[0] == c; }

// The letter of a one-character key in capitals, or 0.
inline char KeyLetter(const std::string& key) {
  return key.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))) : '\0';
}

}  // namespace talvanor
