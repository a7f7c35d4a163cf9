// A round-robin tournament: every army meets every other army in a number of
// battles with sides changed after each one, played phase by phase (one round
// of the round robin per phase, every army in at most one pairing).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace talvanor::quorn {

enum class BattleResult { kPending, kSouthWon, kNorthWon, kDraw, kVoid };

struct ScheduledBattle {
  int phase = 1;
  std::string south;
  std::string north;
  BattleResult outcome = BattleResult::kPending;

  bool Recorded() const { return outcome != BattleResult::kPending; }
};

// Two armies that meet, as indices into the army list.
using ArmyPair = std::pair<int, int>;

// The rounds of a round robin over `armies` armies by the circle method: n - 1
// rounds for an even n, n rounds (one army resting in each) for an odd n.
std::vector<std::vector<ArmyPair>> RoundRobin(int armies);

// How warlist.dat measures the tournament for the runner, whose progress bar
// compares the length of the list with the length it found at its start:
// the list falls from `from_bytes`, when `from_open` battles were still to
// fight, to 28 bytes when none is left.
struct ProgressMeasure {
  int from_bytes = 0;
  int from_open = 0;
  int list_bytes = -1;  // the length the list was last given; -1: never
};

struct Tournament {
  int battles_per_pairing = 2;
  int display_mode = 2;
  std::vector<std::string> armies;
  std::vector<ScheduledBattle> battles;  // in playing order, phase by phase
  int phase = 1;                // the phase being played; beyond the last when complete
  int phases = 0;
  ProgressMeasure progress;

  bool Complete() const { return phase > phases; }
  // Battles without a result, in every phase.
  int OpenBattles() const;
  // Battle numbers (1-based) of the current phase that still need a result.
  std::vector<int> PendingBattles() const;
  // "SOUTH NORTH" of each pairing with a battle still to play, or of every
  // pairing when `all` is set; one entry per pairing, in playing order.
  std::vector<std::string> Pairings(bool all) const;
  // Moves on past every phase that has all its results.
  void Advance();
};

Tournament NewTournament(std::vector<std::string> armies, int battles_per_pairing, int display_mode);

// The state file's lines, and back; nullopt for lines that are not a tournament.
std::vector<std::string> ToLines(const Tournament& tournament);
std::optional<Tournament> FromLines(const std::vector<std::string>& lines);

// Splits a line at its blanks.
std::vector<std::string> Words(const std::string& line);

}  // namespace talvanor::quorn
