// The replay page: one HTML file that plays a battle with nothing but a
// browser, no network and no other file. The field is drawn from the game's
// own pictures, embedded in the page; the battle is the recorded film, which
// the page's script only applies and draws. For tests and links the page
// shows the click in #click, the field hash of the battle trace at that click
// in #field-hash (computed from the cells it shows), the ending once reached
// in #ending, and opens at the click an address ending in #click=N names.
#pragma once

#include <string>

#include "wartool/replay/battle_film.h"
#include "wartool/replay/field_tiles.h"
#include "wartool/replay/replay_file.h"

namespace talvanor::wartool {

std::string BattlePage(const Replay& replay, const BattleFilm& film, const FieldTiles& tiles);

}  // namespace talvanor::wartool
