// The analysis commands of wartool: odds of a pairing, rankings (whole or in
// shards merged later) and benchmark suites. Each gives the exit status and
// throws InputError or OutputError (army_inputs.h) for bad input and failed writes.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "wartool/replay/replay_outputs.h"

namespace talvanor::wartool {

// Where a command writes: results on `out`, messages and the progress line on `err`.
struct Console {
  std::ostream& out;
  std::ostream& err;
  bool progress = false;  // err is a terminal: show the progress line
};

struct PlayOptions {
  int sample = 0;   // 0: exact (all 65,536 start states)
  int threads = 0;  // 0: every core
};

struct OddsOptions {
  std::string south;
  std::string north;
  bool both = false;
  std::string json;  // "-": standard output
  std::string replays;  // a folder for a replay file and page per ending
  std::filesystem::path game_dir;  // the game's pictures, for the pages
  PlayOptions play;
};
int RunOdds(const OddsOptions& options, Console& console);

// Files to write ("-": standard output, for one of them).
struct RankOutputs {
  std::string csv;     // one line per ordered pair
  std::string matrix;  // the score matrix as a grid, as the heat map shows it
  std::string json;
  std::string png;
};

struct RankOptions {
  std::vector<std::string> inputs;  // army files and folders
  RankOutputs outputs;
  std::string shard;  // "I/N": only that part of the pairings
  std::string part;   // the partial result file of a shard
  PlayOptions play;
};
int RunRank(const RankOptions& options, Console& console);

// A bare --verify plays this many pairings of every part again.
inline constexpr int kDefaultSpotChecks = 3;

struct MergeOptions {
  std::vector<std::string> parts;
  RankOutputs outputs;  // a bench's --json and --csv; a hill challenge writes none
  int verify = 0;  // pairings of every part played again before merging (0: none)
};
// Combines the parts of the shards of a ranking (the files of rank), of a
// bench (its text and files) or of a hill challenge (which it completes).
int RunMerge(const MergeOptions& options, Console& console);

struct BenchOptions {
  std::string army;
  std::string suite;
  std::string json;  // "-": standard output
  std::string csv;
  std::string shard;  // "I/N": only that part of the pairings
  std::string part;   // the partial result file of a shard
  PlayOptions play;
};
int RunBench(const BenchOptions& options, Console& console);

struct EvolveOptions {
  std::string start;
  std::string suite;
  std::string hill;  // instead of a suite: evolve against a hill's members
  std::string out;
  std::string log;  // one line per event: tried, kept, dropped, confirmed
  std::string png;  // the climb as a chart
  std::optional<double> minutes;
  std::optional<int> generations;
  uint64_t seed = 1;
  int threads = 0;    // 0: every core
  std::string kinds;  // the layout letters of the kinds a change may place; empty: all
};
// Ctrl+C stops the search and writes the best army so far.
int RunEvolve(const EvolveOptions& options, Console& console);

struct ReplayOptions {
  std::vector<std::string> inputs;  // SOUTH.war NORTH.war, or one replay file
  std::string seed;                 // with two armies: a TALVANOR_SEED text
  ReplayOutputs outputs;
};
int RunReplay(const ReplayOptions& options, Console& console);

struct WatchOptions {
  std::string replay;
  float speed = 2500;               // the battle program's speed delay ("FAST CPU")
  std::filesystem::path game_dir;   // where the battle program and its pictures are
};
// The battle program shows the replay in its window, on copies of the armies.
int RunWatch(const WatchOptions& options, Console& console);

// A hill: a folder of the best armies, each challenger made to fight every
// member exactly (wartool/hill/).
struct HillNewOptions {
  std::string dir;
  int size = 0;
  int sample = 0;  // 0: exact; N: every pairing over N start states (a quick trial hill)
};
int RunHillNew(const HillNewOptions& options, Console& console);

struct HillChallengeOptions {
  std::string dir;
  std::vector<std::string> armies;
  bool inbox = false;  // take the armies of DIR/inbox/ in order of arrival
  bool wait = false;   // wait for another challenge at work instead of refusing
  std::string shard;   // "I/N" (one army): only that part of its pairings, into `part`; the hill is left as it is
  std::string part;
  int threads = 0;     // 0: every core
};
// Status 0 when every army was placed (or the inbox was worked through), 2
// when an army given was refused, 3 when another challenge holds the hill,
// 130 when stopped (what was finished is kept).
int RunHillChallenge(const HillChallengeOptions& options, Console& console);

struct HillShowOptions {
  std::string dir;
  std::string json;  // hill.json to this file; "-": standard output
};
int RunHillShow(const HillShowOptions& options, Console& console);
// Rebuilds DIR/site from hill.json (after the pages were deleted or changed).
int RunHillSite(const HillShowOptions& options, Console& console);

}  // namespace talvanor::wartool
