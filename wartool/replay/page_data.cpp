/*
 * Base64 text and PNG data addresses for embedding pictures in a page that needs no other file.
 */
#include "wartool/replay/page_data.h"

#include "platform/png_writer.h"
#include "platform/screen.h"

namespace talvanor::wartool {

// Three bytes make four digits. A final group of one or two bytes is padded with '=', so 4 bytes
// give 8 characters ending in "==" and 5 bytes give 8 ending in "=".
std::string Base64(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
    if (left > 1) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (left > 2) group |= static_cast<uint8_t>(bytes[i + 2]);
    text += kBase64Digits[(group >> 18) & 63];
    text += kBase64Digits[(group >> 12) & 63];
    text += left > 1 ? kBase64Digits[(group >> 6) & 63] : '=';
    text += left > 2 ? kBase64Digits[group & 63] : '=';
  }
  return text;
}

// Encodes the indices as a PNG in the game's palette, then wraps the bytes as a base64 data:
// address.
std::string PngDataUri(const std::vector<uint8_t>& pixels, int width, int height) {
  return "data:image/png;base64," + Base64(EncodePalettedPng(pixels.data(), width, height, kVgaPalette));
}

}  // namespace talvanor::wartool
