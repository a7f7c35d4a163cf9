/*
 * Reads and writes memory-image files: a 7-byte header, first byte 0xFD, length at bytes 5 and 6
 * low byte first, then the data. LoadImageFile reads through the cache, checks kind and length and
 * packs bytes into words low byte first; EncodeImageFile writes the same layout from words.
 */
#include "platform/image_file.h"

#include <stdexcept>

#include "platform/file_finder.h"
#include "platform/types.h"

namespace talvanor {
namespace {

constexpr uint8_t kMemoryImageKind = 0xFD;
constexpr size_t kHeaderBytes = 7;
constexpr size_t kMaxDataBytes = 0xFFFF;  // the header's 16-bit length

}  // namespace

void LoadImageFile(DosFiles& files, FileCache& cache, std::string_view name, std::span<uint16_t> buffer,
                   const std::filesystem::path& game_folder) {
  const std::vector<uint8_t>* read = nullptr;
  try {
    read = &cache.Read(FindGameFile(files, game_folder, name), kHeaderBytes + kMaxDataBytes);
  } catch (const DosError& error) {
    // A DosError that already names a file passes on unchanged; one naming none gets the picture's
    // name.
    if (!error.file().empty()) throw;
    throw DosError(error.what(), std::string(name));  // standard error names the picture
  }
  const std::vector<uint8_t>& bytes = *read;
  if (bytes.size() < kHeaderBytes || bytes[0] != kMemoryImageKind) throw DosError("Bad file mode");
  const size_t length = bytes[5] | bytes[6] << 8;
  // Refused before anything is copied: a short file or one too big for the
  // buffer leaves the buffer as it was.
  if (bytes.size() - kHeaderBytes < length || length > buffer.size() * 2) throw DosError("Bad file mode");
  for (size_t k = 0; k < length; ++k) {
    uint16_t& word = buffer[k / 2];
    const uint8_t b = bytes[kHeaderBytes + k];
    // Even k sets the low byte, odd k the high byte: bytes 0x34, 0x12 make word 0x1234; an odd
    // length leaves the last word's high byte as it was.
    word = k % 2 ? static_cast<uint16_t>((word & 0x00FF) | (b << 8)) : static_cast<uint16_t>((word & 0xFF00) | b);
  }
}

std::vector<uint8_t> EncodeImageFile(std::span<const uint16_t> words) {
  const size_t length = words.size() * 2;
  if (length > 0xFFFF) throw std::length_error("a memory-image file holds at most 65535 bytes");
  std::vector<uint8_t> bytes = {kMemoryImageKind, 0, 0, 0, 0, static_cast<uint8_t>(length),
                                static_cast<uint8_t>(length >> 8)};
  for (uint16_t w : words) {
    bytes.push_back(static_cast<uint8_t>(w));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  }
  return bytes;
}

}  // namespace talvanor
