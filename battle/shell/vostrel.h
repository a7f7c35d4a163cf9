// The battle program's state for one run: everything the start-up, the
// engine, the in-battle keys and the battle endings share. A fresh object per
// program start, because every battle ends by ending or restarting the program.
#pragma once

#include <array>
#include <set>
#include <string>

#include "battle/rules/battle.h"
#include "battle/view/trace.h"
#include "platform/machine.h"
#include "platform/random.h"
#include "screenkit/pictures.h"

namespace talvanor {

// The display modes of a battle, as the fourth word of the command line
// names them. The mode is kept as the number given, so a word that names no
// mode shows the battle in none of them.
enum class DisplayMode { kPictures = 0, kText = 1, kStealth = 2 };

struct BattleSettings {
  float sound_flag = 0;       // every sound only when exactly 1
  float speed_delay = 0;      // counting steps after each shell picture and destruction
  float display_mode = 0;     // a DisplayMode, or any other number the command line gave
  float tournament_flag = 0;  // 1: write results.dat and end after one battle
};

// Command-line word slots 1-10 (index 0 unused); only 1-5 are ever filled.
using CommandWords = std::array<std::string, 11>;

class Vostrel {
 public:
  explicit Vostrel(Machine& machine) : m(machine), trace(machine.options().trace_path) {}

  Machine& m;
  // The random state is the program's own: every program start, in a process
  // of its own or in place of the program before it, begins at the start state.
  Rng rng;
  Sprites sprites;
  BattleSettings settings;
  std::string south_file;  // as received: upper-cased from the command line,
  std::string north_file;  // or 12-character entries from the chooser
  Battle battle;           // built by LoadArmies
  // The army files that were shorter than an army file when LoadArmies read
  // them (a layout text, a cut file): no record is ever written into them.
  std::set<std::string> partial_armies;
  BattleTrace trace;
  float word_count = 0;
  CommandWords words;

  bool sound_on() const { return settings.sound_flag == 1; }
  // The battle's field and engine variables to read. (Battle::state() on a
  // battle that is not const is for changing them, and makes the next click
  // look at the whole field again.)
  const BattleState& field() const { return battle.state(); }
  // False when nothing drawn will ever be seen (no window, no screenshot):
  // the battle then leaves the field and the status undrawn. Sounds, pauses,
  // files and keys are the same either way.
  bool screen_shown() const { return !m.options().screen_unseen; }
  bool mode_is(DisplayMode mode) const { return settings.display_mode == static_cast<float>(mode); }
  void set_mode(DisplayMode mode) { settings.display_mode = static_cast<float>(mode); }
};

// The battle program's entry, registered as "vostrel".
void VostrelMain(Machine& machine);

// The start-up sequence: sprites, seed, sound setting, screen, command line;
// then a command-line battle or the menu. Never returns.
[[noreturn]] void ProgramStart(Vostrel& v);

}  // namespace talvanor
