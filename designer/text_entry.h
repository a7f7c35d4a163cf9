// A line of text typed by the player: printable characters, Backspace, Enter
// to accept, Esc to cancel.
#pragma once

#include <cstddef>
#include <string>

#include "platform/key.h"

namespace talvanor {

class TextEntry {
 public:
  enum class Result { kTyping, kDone, kCancelled };
  // A file name takes only the letters, digits and marks of a DOS name, in
  // capitals; any other text takes every printable character.
  enum class Kind { kFileName, kText };

  TextEntry() = default;
  TextEntry(std::string text, size_t max_length, Kind kind);

  Result HandleKey(Key key);
  const std::string& text() const { return text_; }

 private:
  bool Accepts(char c) const;

  std::string text_;
  size_t max_length_ = 0;
  Kind kind_ = Kind::kText;
};

}  // namespace talvanor
