/*
 * Keeps a typed line within its length limit and filters each key by the entry's kind. A file name
 * takes letters, digits and _-~, turned to capitals. Text takes printable ASCII. Enter accepts the
 * line and Esc cancels it.
 */
#include "designer/text_entry.h"

#include <cctype>
#include <utility>
#include <string_view>

#include "platform/types.h"

namespace talvanor {

TextEntry::TextEntry(std::string text, size_t max_length, Kind kind)
    : text_(std::move(text)), max_length_(max_length), kind_(kind) {
  // A starting text longer than the limit is cut here, and typing adds only below the limit, so
  // the text never exceeds max_length_.
  if (text_.size() > max_length_) text_.resize(max_length_);
}

bool TextEntry::Accepts(char c) const {
  const auto u = static_cast<unsigned char>(c);
  if (kind_ == Kind::kText) return u >= 32 && u < 127;
  return std::isalnum(u) || std::string_view("_-~").find(c) != std::string_view::npos;
}

TextEntry::Result TextEntry::HandleKey(Key key) {
  if (!key.is_char()) return Result::kTyping;  // extended keys do nothing here
  const char c = key.character();
  if (key == keys::kEnter) return Result::kDone;
  if (key == keys::kEsc) return Result::kCancelled;
  if (key == keys::kBackspace) {
    if (!text_.empty()) text_.pop_back();
  } else if (Accepts(c) && text_.size() < max_length_) {
    // A character past the limit is dropped silently: with a limit of 8 and 8 characters typed, a
    // ninth leaves the text unchanged.
    text_ += kind_ == Kind::kFileName ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
  }
  return Result::kTyping;
}

}  // namespace talvanor
