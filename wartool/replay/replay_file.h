// The replay file: a battle as a small text that needs no other file. Both
// armies in the layout notation with their names and a check of their cells,
// the seed, the rules' version, and the ending with the field hash after the
// last click, so that anyone can check that it still plays true.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "battle/rules/army_file.h"
#include "battle/rules/battle.h"

namespace talvanor::wartool {

struct ReplayArmy {
  std::string name;  // the army file's name, without a folder
  ArmyFile army;
};

struct Replay {
  int rules_version = kRulesVersion;
  std::string seed;  // a TALVANOR_SEED text
  ReplayArmy south;
  ReplayArmy north;
  Ending ending = Ending::kDraw;
  float click_counter = 0;
  uint64_t field_hash = 0;

  // The generator's state as the first click begins, from the seed.
  uint32_t start_state() const;
};

// The replay of a battle, played here to its end. Throws InputError when the
// battle program would refuse the seed.
Replay MakeReplay(ReplayArmy south, ReplayArmy north, const std::string& seed);

std::string FormatReplay(const Replay& replay);

// Reads a replay text and checks it: its version, each army against its check,
// and the battle played again against the recorded ending and field. Throws
// InputError naming `source` and the problem.
Replay ParseReplay(std::string_view text, const std::string& source);
Replay ReadReplay(const std::filesystem::path& path);

}  // namespace talvanor::wartool
