#include "battle/shell/command_line.h"

#include <algorithm>
#include <array>
#include <iostream>

#include "battle/armies/load_armies.h"
#include "battle/shell/battle_loop.h"
#include "platform/number_format.h"

namespace talvanor {
namespace {

constexpr int kHandle = 1;

constexpr std::array<const char*, 20> kHelpLines = {
    "  Vostrel.exe Command Line Options:",
    "",
    "  Vostrel <south.war> <north.war> (speed) (mode) (quorn)",
    "",
    "      south.war = war file for south invasion force.",
    "      north.war = war file for north invasion force.",
    "      speed     = delay value the higher the number the slower the game.",
    "                  (shell and explosion speed) default = 0 (fast) ",
    "      mode      = display mode 0 = normal (default)",
    "                               1 = text mode (blackout mode)",
    "                               2 = stealth mode",
    "      quorn     = tournament mode 1 = saves the name of the winner to a file",
    "                  called results.dat and terminates after one battle.",
    "                  type quorn ? for details on tournament mode.",
    "",
    "  The use of these parameters will cause the game to go directly into",
    "  battle mode.",
    "",
    "",
    "",
};

// A missing army file is created by the open and found empty; either way the
// empty file is removed again and the help follows. Standard error says which
// file it was, for whoever started the battle from a terminal or a script.
void CheckArmyFile(Vostrel& v, const std::string& name) {
  DosFiles& files = v.m.files;
  const bool existed = files.Exists(name);
  if (!existed && name.find('/') != std::string::npos) {
    // A path into another folder: nothing is created there.
    std::cerr << "talvanor: File not found: " << name << " (looked at "
              << files.Resolve(name).lexically_normal().string() << ")" << std::endl;
    ShowCommandLineHelp(v);
  }
  files.OpenForBytes(name, kHandle);
  bool empty = files.FileLength(kHandle) == 0;
  files.Close(kHandle);
  if (empty) {
    files.DeleteFile(name);
    std::cerr << "talvanor: " << (existed ? "Army file is empty: " : "File not found: ") << name;
    if (!existed) std::cerr << " (looked at " << files.Resolve(name).string() << ")";
    std::cerr << std::endl;
    ShowCommandLineHelp(v);
  }
}

}  // namespace

void SplitCommandLine(std::string_view tail, float& count, CommandWords& words, int maximum) {
  count = 0;
  maximum = std::min(maximum, static_cast<int>(words.size()) - 1);
  bool inside = false;
  for (char ch : tail) {
    if (ch == ' ' || ch == '\t') {
      inside = false;
      continue;
    }
    if (!inside) {
      if (count == maximum) return;
      count += 1;
      inside = true;
    }
    words[static_cast<size_t>(count)] += ch;
  }
}

void StartDirectBattle(Vostrel& v) {
  v.south_file = v.words[1];
  v.north_file = v.words[2];
  if (v.south_file.empty()) ShowCommandLineHelp(v);
  if (v.north_file.empty()) ShowCommandLineHelp(v);
  v.settings.speed_delay = NumericValue(v.words[3]);
  v.settings.display_mode = NumericValue(v.words[4]);
  v.settings.tournament_flag = NumericValue(v.words[5]);
  // Paths the player named lead out of the game folder; names from a
  // tournament's command file never do.
  v.m.files.AcceptPlayerPath(v.north_file);
  v.m.files.AcceptPlayerPath(v.south_file);
  CheckArmyFile(v, v.north_file);
  v.m.CountDelay(500);
  CheckArmyFile(v, v.south_file);
  PrepareBattleScreen(v);
  LoadArmies(v);
  RunBattleLoop(v);
}

void ShowCommandLineHelp(Vostrel& v) {
  Screen& screen = v.m.screen;
  screen.SetScreen(ScreenMode::kHelp);
  screen.ClearScreen();
  for (const char* line : kHelpLines) screen.PrintText(line, true);
  // The same usage on standard output, for a reader at a terminal (without
  // the screen's empty lines at the end).
  size_t used = kHelpLines.size();
  while (used > 0 && *kHelpLines[used - 1] == '\0') --used;
  for (size_t i = 0; i < used; ++i) std::cout << kHelpLines[i] << '\n';
  std::cout.flush();
  v.m.Wait(0);
  v.m.EndProgram(0);
}

}  // namespace talvanor
