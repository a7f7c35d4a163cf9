// The game's image files: every picture drawn, cut into image buffers and
// encoded as memory-image files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace talvanor::grfgen {

struct ImageFile {
  std::string name;             // "grf001.grf", "tscr01.grf", ...
  std::vector<uint16_t> words;  // the image buffer: width, height, plane rows
};

// The 42 sprites and the 16 quarter files of the four full-screen pictures.
std::vector<ImageFile> MakeGameImages();

// Writes every image file into `directory`, replacing older ones.
void WriteGameImages(const std::filesystem::path& directory);

}  // namespace talvanor::grfgen
