// The layers of the source tree, checked: every include of every source file
// against the table of the project folders and the libraries its folder may
// include.
#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace talvanor::layers {

struct LayerRule {
  std::string folder;  // relative to the source root, e.g. "battle/rules"
  // What the folder may include: folders, "<library>" or "*" (everything); the
  // row every folder shares is already in, less what the folder's row took back.
  std::vector<std::string> allowed;
};

struct Library {
  std::string name;  // "<libpng>"
  // Its headers as included: "png.h", or "nlohmann/" and "SDL*" for every
  // header that begins so.
  std::vector<std::string> headers;
};

struct LayerTable {
  std::vector<LayerRule> rules;
  std::vector<Library> libraries;
};

// The table: "folder: allowed..." rows, the row "*: allowed..." every folder
// shares (a folder's row takes an entry of it back with "-entry"), and
// "<library>: headers..." rows; # comments. Throws std::invalid_argument naming
// the line that is not a row, or a library no row defines.
LayerTable ReadLayerTable(std::istream& in);

struct LayerViolation {
  std::string file;  // relative to the source root
  int line = 0;
  std::string include;  // the included path as written
  std::string rule;     // the rule broken, in words
};

// Every .h, .c and .cpp below `root` (but build folders, the git folder and the
// data) against `table`.
std::vector<LayerViolation> CheckLayers(const std::filesystem::path& root, const LayerTable& table);

std::string Describe(const LayerViolation& violation);

}  // namespace talvanor::layers
