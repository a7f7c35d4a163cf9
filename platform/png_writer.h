// Writes 8-bit paletted PNG files (screenshots of the 16-colour screen).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

namespace talvanor {

// Writes `width` x `height` colour indices (row-major) with the 16-colour
// palette (0xRRGGBB). Throws std::runtime_error when the file cannot be written.
void WritePalettedPng(const std::filesystem::path& path, const uint8_t* pixels, int width,
                      int height, const std::array<uint32_t, 16>& palette);

}  // namespace talvanor
