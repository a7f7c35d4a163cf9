// Exact and sampled scoring of pairings: every battle two armies can fight
// (or an even spread of them), played on every core and tallied by ending,
// each start state weighted by the share of the day that seeds it. The odds,
// rankings and benchmark suites of wartool are built on this, and so is any
// search that wants a verdict on an army.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/rules/army_file.h"
#include "battle/rules/battle.h"
#include "battle/scoring/start_states.h"

namespace talvanor::scoring {

inline constexpr int kEndings = 5;
inline constexpr std::array<Ending, kEndings> kAllEndings = {Ending::kNorth, Ending::kSouth, Ending::kTimeNorth,
                                                             Ending::kTimeSouth, Ending::kDraw};
// Points of a battle, as the tournament's standings count them.
inline constexpr int kPointsForWin = 2;
inline constexpr int kPointsForDraw = 1;

inline int EndingIndex(Ending ending) { return static_cast<int>(ending); }

// Which start states a scoring plays: all 65,536, `count` of them spread
// evenly (state numbers floor(i x 65536 / count) for i = 0 .. count - 1), or
// a list of state numbers.
class StateSet {
 public:
  static StateSet Exact() { return StateSet(kStartStates); }
  // count 1 .. 65536; throws std::invalid_argument otherwise.
  static StateSet Sample(int count);
  // Throws std::invalid_argument for an empty list.
  static StateSet Listed(std::vector<uint16_t> numbers);

  bool exact() const { return listed_.empty() && count_ == kStartStates; }
  int size() const { return count_; }
  // The start state number of the i-th battle.
  int StateNumber(int i) const {
    if (!listed_.empty()) return listed_[i];
    return static_cast<int>(static_cast<int64_t>(i) * kStartStates / count_);
  }

 private:
  explicit StateSet(int count) : count_(count) {}
  int count_;
  std::vector<uint16_t> listed_;
};

struct EndingTally {
  uint32_t states = 0;  // battles that ended this way
  uint64_t weight = 0;  // their start states' weights added up
  int first = -1;       // the lowest start state number that ends this way, -1 when none
};

// What one pairing (a south army against a north army) gave over a state set.
struct PairingResult {
  std::array<EndingTally, kEndings> endings{};
  uint32_t states = 0;       // battles played
  uint64_t weight = 0;       // their weights added up (8,640,000 when exact)
  uint64_t clicks = 0;       // the click counters at the battles' ends, added up
  uint32_t longest = 0;      // the most clicks of one battle

  const EndingTally& operator[](Ending e) const { return endings[EndingIndex(e)]; }
  // The weighted share of an ending (exact: its probability at a random time of day).
  double Share(Ending e) const;
  double SouthWin() const { return Share(Ending::kSouth) + Share(Ending::kTimeSouth); }
  double NorthWin() const { return Share(Ending::kNorth) + Share(Ending::kTimeNorth); }
  double Draw() const { return Share(Ending::kDraw); }
  double SouthPoints() const { return kPointsForWin * SouthWin() + kPointsForDraw * Draw(); }
  double NorthPoints() const { return kPointsForWin * NorthWin() + kPointsForDraw * Draw(); }
  double MeanClicks() const { return states ? static_cast<double>(clicks) / states : 0; }

  // Adds the battle from start state number k.
  void Add(int k, uint32_t state_weight, const Outcome& outcome);
  // Adds another tally of the same pairing (disjoint start states).
  void Merge(const PairingResult& other);
};

// One battle to set up: indexes into a list of armies.
struct Pairing {
  int south = 0;
  int north = 0;
};

// Thrown by a scoring that was asked to stop.
struct ScoringStopped {};

// What the caller of one scoring hears and says while it runs. Both are
// called from the calling thread only, a few times a second.
struct PlayControl {
  // Battles done and in all; once more at the end.
  std::function<void(uint64_t done, uint64_t total)> progress;
  // True: stop soon and throw ScoringStopped.
  std::function<bool()> stopping;
  // Heard from the playing threads after every battle, with the pairing's
  // index and the battle's index in the state set: each call may write only
  // its own place.
  std::function<void(size_t pairing, int index, Ending ending)> battle_ended;
};

class Scorer {
 public:
  // `threads` 0: every core.
  explicit Scorer(int threads = 0);

  const StartStateWeights& weights() const { return weights_; }
  int threads() const { return threads_; }

  // Plays every pairing over `states`, all on one shared work queue; the
  // results are the same for any number of threads.
  std::vector<PairingResult> Play(std::span<const ArmyFile> armies, std::span<const Pairing> pairings,
                                  const StateSet& states, const PlayControl& control = {}) const;
  PairingResult Play(const ArmyFile& south, const ArmyFile& north, const StateSet& states,
                     const PlayControl& control = {}) const;

 private:
  int threads_;
  StartStateWeights weights_;
};

// The 95% Wilson score interval of a share estimated from `n` battles.
struct Interval {
  double low = 0;
  double high = 0;
};
Interval WilsonInterval(double share, int n);

// An army against a suite of opponents, each met as south and as north.
struct SuiteResult {
  std::vector<PairingResult> as_south;  // the army south, opponent i north
  std::vector<PairingResult> as_north;  // opponent i south, the army north
  // Points won against opponent i per battle (0 .. 2).
  double PointsAgainst(size_t i) const;
  // Points won divided by the points of winning every battle, 0 .. 100.
  double Score() const;
  // The 95% interval of Score() estimated from `battles` battles per pairing:
  // the points of one battle vary with its ending, and the score is their
  // mean over every pairing (normal approximation, within 0-100).
  Interval ScoreInterval(int battles) const;
};

SuiteResult ScoreAgainstSuite(const Scorer& scorer, const ArmyFile& army, std::span<const ArmyFile> suite,
                              const StateSet& states, const PlayControl& control = {});
// Several armies against the same suite, all in one work queue.
std::vector<SuiteResult> ScoreAgainstSuite(const Scorer& scorer, std::span<const ArmyFile> armies,
                                           std::span<const ArmyFile> suite, const StateSet& states,
                                           const PlayControl& control = {});

}  // namespace talvanor::scoring
