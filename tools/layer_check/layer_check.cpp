#include "tools/layer_check/layer_check.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace talvanor::layers {
namespace {

namespace fs = std::filesystem;

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool Within(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// The rule of the most specific folder that holds `file`, or null.
const LayerRule* RuleFor(const std::string& file, const std::vector<LayerRule>& rules) {
  const LayerRule* best = nullptr;
  for (const LayerRule& rule : rules) {
    if (Within(file, rule.folder) && (!best || rule.folder.size() > best->folder.size())) best = &rule;
  }
  return best;
}

bool Allows(const LayerRule& rule, const std::string& include, bool angle) {
  const auto& allowed = rule.allowed;
  if (std::find(allowed.begin(), allowed.end(), "*") != allowed.end()) return true;
  if (angle) return std::find(allowed.begin(), allowed.end(), "<SDL>") != allowed.end();
  if (Within(include, rule.folder)) return true;
  return std::any_of(allowed.begin(), allowed.end(),
                     [&](const std::string& folder) { return Within(include, folder); });
}

std::string RuleText(const LayerRule& rule) {
  std::string text = rule.folder + "/ may include ";
  if (rule.allowed.empty()) return text + "only its own folder";
  for (size_t i = 0; i < rule.allowed.size(); ++i) text += (i ? " " : "") + rule.allowed[i];
  return text + " and its own folder";
}

bool Skipped(const fs::path& relative) {
  const std::string first = relative.begin()->string();
  return first == "build" || first.starts_with(".") || first == "data" || first == "docs";
}

bool IsSource(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".c";
}

}  // namespace

std::vector<LayerRule> ReadLayerRules(std::istream& in) {
  std::vector<LayerRule> rules;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto colon = line.find(':');
    if (colon == std::string::npos || Trim(line.substr(0, colon)).empty()) {
      throw std::invalid_argument("line " + std::to_string(number) + " is not \"folder: allowed folders\": " + line);
    }
    LayerRule rule{Trim(line.substr(0, colon)), {}};
    std::istringstream words(line.substr(colon + 1));
    for (std::string word; words >> word;) rule.allowed.push_back(word);
    rules.push_back(std::move(rule));
  }
  return rules;
}

std::vector<LayerViolation> CheckLayers(const fs::path& root, const std::vector<LayerRule>& rules) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<LayerViolation> violations;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = fs::relative(it->path(), root);
    if (it->is_directory() && Skipped(relative)) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !IsSource(it->path()) || !relative.has_parent_path()) continue;
    const std::string file = relative.generic_string();
    const LayerRule* rule = RuleFor(file, rules);
    if (!rule) {
      violations.push_back(
          {file, 0, "", "the folder " + relative.parent_path().generic_string() + "/ has no layer rule"});
      continue;
    }
    std::ifstream in(it->path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, kInclude)) continue;
      const bool angle = match[1] == "<";
      const std::string include = match[2];
      // Of the angle includes only SDL's are a layer's business; a quoted
      // include without a folder is a file beside this one.
      if (angle ? !include.starts_with("SDL") : include.find('/') == std::string::npos) continue;
      if (!Allows(*rule, include, angle)) violations.push_back({file, number, include, RuleText(*rule)});
    }
  }
  std::sort(violations.begin(), violations.end(), [](const LayerViolation& a, const LayerViolation& b) {
    return std::tie(a.file, a.line) < std::tie(b.file, b.line);
  });
  return violations;
}

std::string Describe(const LayerViolation& violation) {
  if (violation.include.empty()) return violation.file + ": " + violation.rule;
  return violation.file + ":" + std::to_string(violation.line) + ": includes " + violation.include + ", but " +
         violation.rule;
}

}  // namespace talvanor::layers
