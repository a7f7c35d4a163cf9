// Memory-image files (.grf): a 7-byte header (kind 0xFD, segment, offset,
// length) and the bytes of one image buffer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "platform/file_cache.h"
#include "platform/files.h"

namespace talvanor {

// Copies the file's data bytes to the start of `buffer`, reading the file
// through `cache` (only what its header can name). A missing file: "File not
// found"; a bad header, a file shorter than its header says, or data larger
// than the buffer: "Bad file mode" (never written past the buffer).
// The file is the working folder's own when it has one, else the one in
// `game_folder` (when given), where the game keeps its pictures.
void LoadImageFile(DosFiles& files, FileCache& cache, std::string_view name, std::span<uint16_t> buffer,
                   const std::filesystem::path& game_folder = {});

// The bytes of a memory-image file holding `words` (little-endian).
std::vector<uint8_t> EncodeImageFile(std::span<const uint16_t> words);

}  // namespace talvanor
