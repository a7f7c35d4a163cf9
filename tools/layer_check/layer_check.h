// The layers of the source tree, checked: every project include of every
// source file against the table of what its folder may include.
#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace talvanor::layers {

struct LayerRule {
  std::string folder;                // relative to the source root, e.g. "battle/rules"
  std::vector<std::string> allowed;  // folders, "<SDL>" or "*"
};

// The table: "folder: allowed..." lines, # comments. Throws std::invalid_argument
// naming the line that is not a rule.
std::vector<LayerRule> ReadLayerRules(std::istream& in);

struct LayerViolation {
  std::string file;  // relative to the source root
  int line = 0;
  std::string include;  // the included path as written
  std::string rule;     // the rule broken, in words
};

// Every .h, .c and .cpp below `root` (but build folders, the git folder and the
// data) against `rules`.
std::vector<LayerViolation> CheckLayers(const std::filesystem::path& root, const std::vector<LayerRule>& rules);

std::string Describe(const LayerViolation& violation);

}  // namespace talvanor::layers
