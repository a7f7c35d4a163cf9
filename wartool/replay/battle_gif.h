// The battle as an animated GIF to share: the field in the game's colours, one
// frame for the start and one per click, with the counts
// beneath in the game's lettering.
#pragma once

#include <string>

#include "wartool/replay/battle_film.h"
#include "wartool/replay/field_tiles.h"

namespace talvanor::wartool {

inline constexpr int kGifStatusHeight = 18;  // the strip under the field for the counts
inline constexpr int kGifEndHoldMs = 3000;   // the last frame stays up longer before the loop

// The GIF file's bytes; every frame but the last shows for `click_ms`
// (rounded to the GIF's hundredths). Throws std::runtime_error if giflib fails.
std::string EncodeBattleGif(const BattleFilm& film, const FieldTiles& tiles, int click_ms);

}  // namespace talvanor::wartool
