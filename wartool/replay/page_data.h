// Small pieces of a self-contained page: pictures as data: addresses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvanor::wartool {

// The 64 digits of base 64, value order.
inline constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(std::string_view bytes);

// A PNG data: address of `width` x `height` colour indices in the game's palette.
std::string PngDataUri(const std::vector<uint8_t>& pixels, int width, int height);

}  // namespace talvanor::wartool
