/*
 * Reads and writes the tournament settings file as lines of two words, "BATTLES n", "MODE n" and
 * "OUT name", and finds the army files a tournament can use. TournamentArmies takes the non-empty
 * *.war files from ArmyFiles and drops those the settings leave out.
 */
#include "tournament/quorn/settings.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "platform/files.h"
#include "tournament/quorn/text_file.h"
#include "tournament/quorn/tournament.h"

namespace talvanor::quorn {

namespace {

constexpr const char* kSettingsFile = "quorn.cfg";
int ToIntOr(const std::string& word, int fallback, int low, int high) {
  int value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must parse and lie in range, or the fallback is used: "12x" or an out-of-range
  // value gives the default.
  if (error != std::errc() || end != word.data() + word.size() || value < low || value > high) return fallback;
  return value;
}

}  // namespace

bool Settings::TakesPart(const std::string& army) const {
  return std::find(left_out.begin(), left_out.end(), army) == left_out.end();
}

Settings LoadSettings(DosFiles& files) {
  Settings settings;
  const Settings defaults;
  for (const auto& line : ReadLines(files, kSettingsFile)) {
    const auto w = Words(line);
    if (w.size() != 2) continue;
    if (w[0] == "BATTLES") {
      // A bad value resets to the default, even after an earlier valid BATTLES line.
      settings.battles_per_pairing = ToIntOr(w[1], defaults.battles_per_pairing, kMinBattles, kMaxBattles);
    } else if (w[0] == "MODE") {
      settings.display_mode = ToIntOr(w[1], defaults.display_mode, 0, 2);
    } else if (w[0] == "OUT") {
      // Names are not checked against the directory, and duplicates are kept.
      settings.left_out.push_back(w[1]);
    }
  }
  return settings;
}

void SaveSettings(DosFiles& files, const Settings& settings) {
  std::vector<std::string> lines = {
      "BATTLES " + std::to_string(settings.battles_per_pairing),
      "MODE " + std::to_string(settings.display_mode),
  };
  for (const auto& army : settings.left_out) lines.push_back("OUT " + army);
  WriteLines(files, kSettingsFile, lines);
}

std::vector<std::string> ArmyFiles(DosFiles& files) {
  std::vector<std::string> armies;
  for (const auto& name : files.ListDirectory("*.war")) {
    // An empty army file would stop its battle at the help screen.
    std::error_code error;
    // file_size reports failure through error, so error is checked as well as the size.
    if (std::filesystem::file_size(files.Resolve(name), error) > 0 && !error) armies.push_back(name);
  }
  return armies;
}

std::vector<std::string> TournamentArmies(DosFiles& files, const Settings& settings) {
  auto armies = ArmyFiles(files);
  std::erase_if(armies, [&](const std::string& army) { return !settings.TakesPart(army); });
  return armies;
}

}  // namespace talvanor::quorn
