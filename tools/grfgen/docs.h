// Screenshots for the documentation, composed from the image files of a game
// folder the way the programs show them.
#pragma once

#include <filesystem>

namespace talvanor::grfgen {

// Writes title.png, battle.png, filelist.png, report.png and sprites.png into
// `out_dir`, reading the pictures from `game_dir`.
void WriteDocScreenshots(const std::filesystem::path& game_dir, const std::filesystem::path& out_dir);

}  // namespace talvanor::grfgen
