/*
 * Reads a table of folder rules and library header lists, then walks a source tree and reports
 * every include that a file's folder may not make. ReadLayerTable splits the text into rows and
 * gathers the library rows first, so a folder row may name a library defined further down. It then
 * merges the shared "*" row into each folder's allowed list. CheckLayers gives each source file
 * the rule of its deepest ruled folder. It sends each include to ProjectProblem when the included
 * path lies in a ruled folder and to LibraryProblem otherwise, then sorts the findings by file and
 * line for Describe to print.
 */
#include "tools/layer_check/layer_check.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace talvanor::layers {
namespace {

namespace fs = std::filesystem;

// Returns "" for a line of only blanks, tabs and carriage returns, so a CRLF table reads like an
// LF one.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// True only for a path strictly below folder: "battle/x.h" is within "battle", but
// "battlefield/x.h" and "battle" itself are not.
bool Within(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

bool Has(const std::vector<std::string>& list, const std::string& entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

// Needs at least one character between the brackets, so "<>" is not a library name.
bool IsLibrary(const std::string& entry) { return entry.size() > 2 && entry.front() == '<' && entry.back() == '>'; }

// The rule of the most specific folder that holds `path`, or null.
const LayerRule* RuleFor(const std::string& path, const std::vector<LayerRule>& rules) {
  const LayerRule* best = nullptr;
  for (const LayerRule& rule : rules) {
    // The longer folder wins: for "battle/rules/a.h" with rules "battle" and "battle/rules", the
    // second is chosen.
    if (Within(path, rule.folder) && (!best || rule.folder.size() > best->folder.size())) best = &rule;
  }
  return best;
}

bool Matches(const std::string& pattern, const std::string& header) {
  // "SDL*" matches "SDL.h" and "SDL_mixer.h", and "nlohmann/" matches anything under that folder;
  // any other pattern must equal the header exactly.
  if (pattern.ends_with('*')) return header.starts_with(pattern.substr(0, pattern.size() - 1));
  if (pattern.ends_with('/')) return header.starts_with(pattern);
  return header == pattern;
}

const Library* LibraryOf(const std::string& header, const std::vector<Library>& libraries) {
  // The first library in table order with a matching pattern claims the header, so overlapping
  // patterns are settled by row order.
  for (const Library& library : libraries) {
    for (const std::string& pattern : library.headers) {
      if (Matches(pattern, header)) return &library;
    }
  }
  return nullptr;
}

// Naming `folder` reaches the files of the layer `layer` holds them in when
// that layer is `folder` or inside a folder with no row of its own below
// `folder`: a subfolder with a row of its own is a layer apart, reached only
// by naming it.
bool Reaches(const std::string& folder, const std::string& include, const LayerRule& layer) {
  // With rules for "battle" and "battle/rules", naming "battle" reaches "battle/misc/y.h", whose
  // layer is "battle". It does not reach "battle/rules/x.h", whose layer lies below "battle".
  return Within(include, folder) && !Within(layer.folder, folder);
}

// `rule`'s entries that name libraries (or, with false, folders), joined by blanks.
std::string Entries(const LayerRule& rule, bool libraries) {
  std::string text;
  for (const std::string& entry : rule.allowed) {
    if (IsLibrary(entry) == libraries) text += (text.empty() ? "" : " ") + entry;
  }
  return text;
}

std::string FolderRuleText(const LayerRule& rule) {
  const std::string folders = Entries(rule, false);
  const std::string text = rule.folder + "/ may include ";
  return folders.empty() ? text + "only its own folder" : text + folders + " and its own folder";
}

std::string LibraryRuleText(const LayerRule& rule) {
  const std::string libraries = Entries(rule, true);
  return rule.folder + "/ may use " + (libraries.empty() ? "no library" : libraries);
}

// What is wrong with `rule`'s folder including the project file `include`,
// which `layer` holds, or nothing.
std::string ProjectProblem(const LayerRule& rule, const std::string& include, const LayerRule& layer) {
  // A "*" entry allows every project include, and a file may always reach its own layer.
  if (Has(rule.allowed, "*") || Reaches(rule.folder, include, layer)) return "";
  bool named = Within(include, rule.folder);
  for (const std::string& entry : rule.allowed) {
    if (IsLibrary(entry)) continue;
    if (Reaches(entry, include, layer)) return "";
    // Notes that the include lies under an allowed folder but sits in a sub-layer of it; this
    // chooses the longer message below.
    named = named || Within(include, entry);
  }
  return named ? layer.folder + "/ is a layer of its own, and " + FolderRuleText(rule) : FolderRuleText(rule);
}

std::string LibraryProblem(const LayerRule& rule, const std::string& header, const std::vector<Library>& libraries) {
  const Library* library = LibraryOf(header, libraries);
  // A header that no library pattern claims is a finding even when the rule holds "*", because the
  // test for "*" comes after this one.
  if (!library) return "that is a header of no library in the layer table";
  if (Has(rule.allowed, "*") || Has(rule.allowed, library->name)) return "";
  return "that is a header of " + library->name + ", and " + LibraryRuleText(rule);
}

bool Skipped(const fs::path& relative) {
  // Only the first component is tested, so a top-level "build" is skipped but "battle/build" is
  // walked.
  const std::string first = relative.begin()->string();
  return first == "build" || first.starts_with(".") || first == "data" || first == "docs";
}

bool IsSource(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".c";
}

struct Row {
  int line = 0;
  std::string name;
  std::vector<std::string> entries;
};

[[noreturn]] void Refuse(const Row& row, const std::string& problem) {
  throw std::invalid_argument("line " + std::to_string(row.line) + ": " + problem);
}

std::vector<Row> ReadRows(std::istream& in) {
  std::vector<Row> rows;
  std::string line;
  // Blank and comment-only lines are counted too, so errors name the real line of the file.
  for (int number = 1; std::getline(in, line); ++number) {
    // Everything from the first # onward is dropped before trimming.
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto colon = line.find(':');
    // A row needs a colon and a non-blank name; the entries after the colon may be empty.
    if (colon == std::string::npos || Trim(line.substr(0, colon)).empty()) {
      throw std::invalid_argument("line " + std::to_string(number) + " is not \"folder: allowed folders\": " + line);
    }
    Row row{number, Trim(line.substr(0, colon)), {}};
    std::istringstream words(line.substr(colon + 1));
    for (std::string word; words >> word;) row.entries.push_back(word);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

LayerTable ReadLayerTable(std::istream& in) {
  const std::vector<Row> rows = ReadRows(in);
  LayerTable table;
  // A library's headers may run over several rows.
  for (const Row& row : rows) {
    // Library rows are all read before any folder row, so a folder row may name a library defined
    // later in the file.
    if (!IsLibrary(row.name)) continue;
    if (row.entries.empty()) Refuse(row, row.name + " names no header");
    auto library = std::find_if(table.libraries.begin(), table.libraries.end(),
                                [&](const Library& known) { return known.name == row.name; });
    // A repeated library name adds to the first entry instead of making a second library.
    if (library == table.libraries.end()) library = table.libraries.insert(library, Library{row.name, {}});
    library->headers.insert(library->headers.end(), row.entries.begin(), row.entries.end());
  }
  // Rejects a "<name>" entry that no library row defines; folder entries are not checked against
  // the rules.
  const auto defined = [&](const Row& row, const std::string& entry) {
    if (IsLibrary(entry) && !std::any_of(table.libraries.begin(), table.libraries.end(),
                                         [&](const Library& library) { return library.name == entry; })) {
      Refuse(row, entry + " is no library of the table");
    }
  };
  std::vector<std::string> shared;
  const Row* shared_row = nullptr;
  for (const Row& row : rows) {
    // The shared row may stand anywhere in the file, because folder rows are built only after it
    // is read.
    if (row.name != "*") continue;
    if (shared_row) Refuse(row, "a second row *");
    shared_row = &row;
    for (const std::string& entry : row.entries) {
      if (entry.starts_with('-')) Refuse(row, "the row * has nothing to take back");
      defined(row, entry);
      shared.push_back(entry);
    }
  }
  for (const Row& row : rows) {
    if (IsLibrary(row.name) || row.name == "*") continue;
    if (std::any_of(table.rules.begin(), table.rules.end(),
                    [&](const LayerRule& known) { return known.folder == row.name; })) {
      Refuse(row, "a second row for " + row.name + "/");
    }
    // Each rule starts as a copy of the shared entries. For example, "*: <stl>" and "ui: -<stl>
    // core" give ui the list "core".
    LayerRule rule{row.name, shared};
    for (const std::string& entry : row.entries) {
      const bool taken_back = entry.starts_with('-');
      const std::string what = taken_back ? entry.substr(1) : entry;
      defined(row, what);
      // Only a shared entry can be taken back; an entry already allowed is not added twice.
      if (taken_back) {
        if (!Has(shared, what)) Refuse(row, entry + " takes back what the row * does not give");
        std::erase(rule.allowed, what);
      } else if (!Has(rule.allowed, what)) {
        rule.allowed.push_back(what);
      }
    }
    table.rules.push_back(std::move(rule));
  }
  return table;
}

std::vector<LayerViolation> CheckLayers(const fs::path& root, const LayerTable& table) {
  // Group 1 is the opening "<" or quote, and group 2 is the name up to the closing mark.
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<LayerViolation> violations;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = fs::relative(it->path(), root);
    if (it->is_directory() && Skipped(relative)) {
      // Keeps the walk from entering a skipped folder, as well as skipping the folder itself.
      it.disable_recursion_pending();
      continue;
    }
    // Files directly in the root have no parent path and are not checked.
    if (!it->is_regular_file() || !IsSource(it->path()) || !relative.has_parent_path()) continue;
    const std::string file = relative.generic_string();
    const LayerRule* rule = RuleFor(file, table.rules);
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
      const std::string written = match[2];
      // A quoted name without a folder is a file beside this one, when there
      // is one; otherwise it is a library's header as much as in <...>.
      if (!angle && written.find('/') == std::string::npos && fs::exists(it->path().parent_path() / written)) {
        continue;
      }
      // A path into a folder of the table is a project file, however it is
      // spelled; any other is a library's header.
      const std::string include = fs::path(written).lexically_normal().generic_string();
      const LayerRule* layer = RuleFor(include, table.rules);
      const std::string problem =
          layer ? ProjectProblem(*rule, include, *layer) : LibraryProblem(*rule, include, table.libraries);
      if (!problem.empty()) violations.push_back({file, number, written, problem});
    }
  }
  // The directory walk has no fixed order, so sorting makes the output repeatable; each file and
  // line holds at most one finding.
  std::sort(violations.begin(), violations.end(), [](const LayerViolation& a, const LayerViolation& b) {
    return std::tie(a.file, a.line) < std::tie(b.file, b.line);
  });
  return violations;
}

std::string Describe(const LayerViolation& violation) {
  // An empty include marks the finding for a folder without a rule.
  if (violation.include.empty()) return violation.file + ": " + violation.rule;
  return violation.file + ":" + std::to_string(violation.line) + ": includes " + violation.include + ", but " +
         violation.rule;
}

}  // namespace talvanor::layers
