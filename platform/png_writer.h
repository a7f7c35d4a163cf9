// Writes 8-bit paletted PNG files (screenshots of the 16-colour screen).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace talvanor {

// The PNG file of `width` x `height` colour indices (row-major) with the
// 16-colour palette (0xRRGGBB), in memory. Throws std::runtime_error.
std::string EncodePalettedPng(const uint8_t* pixels, int width, int height, const std::array<uint32_t, 16>& palette);

// Writes `width` x `height` colour indices (row-major) with the 16-colour
// palette (0xRRGGBB). Throws std::runtime_error when the file cannot be written.
void WritePalettedPng(const std::filesystem::path& path, const uint8_t* pixels, int width,
                      int height, const std::array<uint32_t, 16>& palette);

}  // namespace talvanor
