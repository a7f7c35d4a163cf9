// Pictures of wartool in the game's look: a canvas of any size in the game's
// 16 colours, written through the project's PNG writer, on which text is
// drawn by the game's own vector lettering.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace talvanor::wartool {

inline constexpr int kGlyphWidth = 8;  // one character of the lettering, box included
inline constexpr int kGlyphHeight = 13;

inline int TextWidth(std::string_view text) { return static_cast<int>(text.size()) * kGlyphWidth; }

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Colour indices, row-major.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  void Box(int x, int y, int w, int h, uint8_t colour);
  // Text whose first character box has its top-left corner at (x, y).
  void Text(int x, int y, uint8_t letter, uint8_t box, std::string_view text);
  // Written whole through a temporary file; throws OutputError.
  void Save(const std::filesystem::path& path) const;

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  // A headless machine on a virtual clock whose screen the lettering draws on.
  std::unique_ptr<Machine> machine_;
};

}  // namespace talvanor::wartool
