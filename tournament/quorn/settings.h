// quorn's own settings file (quorn.cfg): the battles per pairing, the display
// mode of the battles, and the armies of the directory left out. New army
// files therefore take part until they are left out.
#pragma once

#include <string>
#include <vector>

namespace talvanor {
class DosFiles;
}

namespace talvanor::quorn {

inline constexpr int kMinBattles = 1;
inline constexpr int kMaxBattles = 20;

struct Settings {
  int battles_per_pairing = 2;  // one from each side
  int display_mode = 2;         // stealth: the quickest battles
  std::vector<std::string> left_out;

  bool TakesPart(const std::string& army) const;
};

// The saved settings; the defaults when there is no settings file. Values out
// of range fall back to their defaults.
Settings LoadSettings(DosFiles& files);
void SaveSettings(DosFiles& files, const Settings& settings);

// The army files of the directory that take part: their DOS names as the
// directory listing gives them, empty files left out.
std::vector<std::string> TournamentArmies(DosFiles& files, const Settings& settings);

// All army files (*.WAR) of the directory with something in them.
std::vector<std::string> ArmyFiles(DosFiles& files);

}  // namespace talvanor::quorn
