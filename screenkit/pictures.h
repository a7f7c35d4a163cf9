// The game's pictures: 42 sprites loaded once at start-up, and full-screen
// pictures stored as four quarter files that are loaded only while shown.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/machine.h"

namespace talvanor {

inline constexpr size_t kSpriteWords = 120;      // 240 bytes
inline constexpr size_t kQuadrantWords = 19806;  // 39,612 bytes

using SpriteImage = std::array<uint16_t, kSpriteWords>;

class Sprites {
 public:
  // The piece sprite of cell code 1-18 or 51-68; nullptr for any other code.
  const SpriteImage* Piece(float code) const;
  const SpriteImage& HitFlash() const { return images_[100]; }   // grf100.grf
  const SpriteImage& RowMarker() const { return images_[101]; }  // grf101.grf, put by exclusive-or
  const SpriteImage& SouthShell() const { return images_[102]; } // grf102.grf
  const SpriteImage& NorthShell() const { return images_[103]; } // grf103.grf
  const SpriteImage& Wreck() const { return images_[104]; }      // grf104.grf

  // Image slot by three-digit file number (0, 1-18, 51-68, 100-104).
  SpriteImage& slot(int number) { return images_[number]; }

 private:
  std::array<SpriteImage, 105> images_{};
};

// Loads the 42 sprite files in their order: grf000, grf100, grf102, grf103,
// grf104, grf101, grf001-grf018, grf051-grf068. A missing file stops the
// program with "File not found"; one too large for 240 bytes with "Bad file mode".
void LoadSprites(Machine& m, Sprites& sprites);

// Puts the four quarters STEM01.grf .. STEM04.grf at (1, 1), (320, 1), (1, 240), (320, 240).
void ShowQuadrantPicture(Machine& m, std::string_view stem);

// The title picture (tscr).
void ShowTitleScreen(Machine& m);

}  // namespace talvanor
