// A hill: the best armies of a shared ladder, each challenger made to fight
// every member exactly, the weakest pushed off. This is what the hill's
// folder keeps in hill.json: its size, the members in rank order with their
// standings, the armies pushed off, and the history of every challenge.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvanor::wartool {

inline constexpr const char* kHillFormat = "talvanor hill";
inline constexpr int kHillFormatVersion = 1;

struct HillArmy {
  std::string name;    // its file name in armies/ (a member) or retired/
  std::string author;
  uint64_t cells = 0;  // CellsHash: the same cells are the same army
  int age = 0;         // challenges survived since it was placed
  int joined = 0;      // the number of the challenge that placed it
  int left = 0;        // the challenge that pushed it off; 0 while a member
  // Its standing after the last challenge it took part in.
  int rank = 0;
  double points = 0;   // expected points per battle against the others
  double win = 0;      // shares of its battles
  double draw = 0;
  double loss = 0;
  double rating = 1500;
};

// An army's place after one challenge.
struct HillPlacing {
  uint64_t cells = 0;
  int rank = 0;
  double points = 0;
};

struct HillChallenge {
  int number = 0;      // 1, 2, ...
  std::string army;    // the challenger's file name
  std::string author;
  uint64_t cells = 0;
  std::string time;    // UTC, "2026-12-13T12:00:00Z"
  int place = 0;       // its rank once placed; 0: refused
  std::string refused; // why, when refused
  std::vector<std::string> pushed_off;
  std::vector<HillPlacing> standings;  // every member after the challenge, in rank order
};

struct HillState {
  int size = 0;
  int states = 0;          // start states per pairing; 65536: exact
  int rules_version = 0;   // of the rules that fought the standings
  std::vector<HillArmy> members;  // rank order
  std::vector<HillArmy> retired;  // in the order they were pushed off
  std::vector<HillChallenge> history;

  bool exact() const;
  // The member or retired army with these cells; nullptr when none.
  const HillArmy* FindCells(uint64_t cells) const;
  // A file name no member or retired army has: `name` itself or "stem-2.war", ...
  std::string FreeName(const std::string& name) const;
};

std::string HillJson(const HillState& hill);
// Throws InputError naming `file` when the text is no hill.
HillState ParseHill(const std::string& text, const std::string& file);

}  // namespace talvanor::wartool
