// What a recorded battle is written as: the replay file, the page and the GIF,
// shared by `wartool replay` and the replay pages of `wartool odds`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "wartool/replay/replay_file.h"

namespace talvanor::wartool {

inline constexpr int kDefaultClickMs = 250;

struct ReplayOutputs {
  std::string replay;  // the replay file
  std::string html;    // the page
  std::string gif;     // the animated picture
  int click_ms = kDefaultClickMs;
  std::filesystem::path game_dir;  // the game's pictures
};

class FieldTiles;

// The page of a replay: the battle recorded and drawn with `tiles`.
std::string ReplayPageHtml(const Replay& replay, const FieldTiles& tiles);

// Checks the output folders first, and that no output is one of the `inputs`
// or another output; then writes every output asked for, each whole. Throws
// InputError (bad folder, missing pictures, an output over an input) or OutputError.
void WriteReplayOutputs(const Replay& replay, const ReplayOutputs& outputs, const std::vector<std::string>& inputs);

// The game folder: the folder of the running wartool.
std::filesystem::path WartoolFolder();

}  // namespace talvanor::wartool
