/*
 * Turns a checked Replay into its outputs: replay text, an HTML page and an animated GIF.
 * WriteReplayOutputs checks every target before writing, writes the replay first, and loads tiles
 * and records the battle film only when a page or GIF is wanted, sharing one film between them.
 */
#include "wartool/replay/replay_outputs.h"

#include <stdexcept>

#include "wartool/armies/army_inputs.h"
#include "wartool/replay/battle_film.h"
#include "wartool/replay/battle_gif.h"
#include "wartool/replay/battle_page.h"
#include "wartool/replay/field_tiles.h"

namespace talvanor::wartool {

std::string ReplayPageHtml(const Replay& replay, const FieldTiles& tiles) {
  return BattlePage(replay, RecordBattle(replay.south.army, replay.north.army, replay.start_state()), tiles);
}

void WriteReplayOutputs(const Replay& replay, const ReplayOutputs& outputs, const std::vector<std::string>& inputs) {
  CheckOutputFiles({{outputs.replay, "--out"}, {outputs.html, "--html"}, {outputs.gif, "--gif"}}, inputs);
  if (!outputs.replay.empty()) WriteWholeFile(outputs.replay, FormatReplay(replay));
  // Returns before loading pictures when only the replay file is wanted, so the game folder is not
  // needed then.
  if (outputs.html.empty() && outputs.gif.empty()) return;
  const FieldTiles tiles = FieldTiles::FromGameFolder(outputs.game_dir);
  const BattleFilm film = RecordBattle(replay.south.army, replay.north.army, replay.start_state());
  if (!outputs.html.empty()) WriteWholeFile(outputs.html, BattlePage(replay, film, tiles));
  if (!outputs.gif.empty()) {
    std::string gif;
    try {
      gif = EncodeBattleGif(film, tiles, outputs.click_ms);
    } catch (const std::runtime_error& e) {
      // An encoding failure becomes an OutputError naming the GIF file; the replay and page may
      // already be written.
      throw OutputError(outputs.gif + ": " + e.what());
    }
    WriteWholeFile(outputs.gif, gif);
  }
}

std::filesystem::path WartoolFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // Reads the /proc/self/exe link; when that fails the current directory is used instead.
  return error ? std::filesystem::current_path() : executable.parent_path();
}

}  // namespace talvanor::wartool
