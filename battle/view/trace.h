// The battle trace (TALVANOR_TRACE): one line per click and one at the end,
// with a hash of the battlefield, so that a seeded battle can be replayed and
// compared line by line. Costs one test per click when no trace is asked for.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "battle/rules/battle_state.h"

namespace talvanor {

class BattleTrace {
 public:
  // Appends to `path`; an empty path traces nothing.
  explicit BattleTrace(const std::string& path);

  bool enabled() const { return out_ != nullptr; }
  void Start(std::string_view south, std::string_view north);
  void Click(const BattleState& battle);
  // REASON: north, south, time-north, time-south, draw, esc or quit.
  void End(std::string_view reason, const BattleState& battle);

 private:
  void WriteState(const BattleState& battle);
  std::unique_ptr<std::ofstream> out_;
};

}  // namespace talvanor
