// wartool odds: every battle of one pairing, tallied by ending.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ascii.h"
#include "wartool/armies/army_inputs.h"
#include "wartool/commands/command_scorer.h"
#include "wartool/commands/commands.h"
#include "wartool/outputs/fixed_text.h"
#include "wartool/replay/field_tiles.h"
#include "wartool/replay/replay_file.h"
#include "wartool/replay/replay_outputs.h"
#include "wartool/armies/named_files.h"
#include "wartool/outputs/result_files.h"

namespace talvanor::wartool {
namespace {

using Json = nlohmann::ordered_json;

// A share of 0.1234 becomes " 12.34 %": `%6.2f` pads 12.34 to six characters.
std::string Percent(double share) { return Fixed("%6.2f %%", 100 * share); }

// A share, with its interval when it is an estimate from `battles` battles
// (one side's battles unless given).
std::string ShareText(double share, const StateSet& states, int battles = 0) {
  std::string text = Percent(share);
  if (!states.exact()) {
    // With `battles` left at 0, the interval is taken over the sampled state count, so 1000
    // sampled states give an interval on 1000 battles. Exact runs add no interval.
    const Interval i = WilsonInterval(share, battles ? battles : states.size());
    text += Fixed("  %6.2f", 100 * i.low) + Fixed(" - %6.2f", 100 * i.high);
  }
  return text;
}

// The header line chosen for exact or estimated results has the same columns as the rows printed
// below it.
void PrintTable(std::ostream& out, const LoadedArmy& south, const LoadedArmy& north, const PairingResult& r,
                const StateSet& states, const StartStateWeights& weights) {
  out << "South  " << south.name << "  (" << TrimmedAuthor(south.army) << ")\n";
  out << "North  " << north.name << "  (" << TrimmedAuthor(north.army) << ")\n";
  if (states.exact()) {
    out << "Exact: all 65536 start states, each weighted by the times of day that give it.\n\n";
    out << "Ending        States     Share    Replay with TALVANOR_SEED=\n";
  } else {
    out << "ESTIMATE from " << states.size()
        << " of the 65536 start states, spread evenly; 95% intervals (Wilson).\n\n";
    out << "Ending        States     Share    95% interval         Replay with TALVANOR_SEED=\n";
  }
  for (Ending e : kAllEndings) {
    const EndingTally& t = r[e];
    char head[64];
    // The ending name is padded to 11 characters and the state count to 8. `snprintf` cuts
    // anything longer to the 64-byte buffer.
    std::snprintf(head, sizeof head, "%-11s %8u  ", std::string(EndingName(e)).c_str(), t.states);
    // A negative `first` means no battle ended this way and prints "-". Otherwise the seed that
    // replays the first such battle is shown.
    out << head << ShareText(r.Share(e), states) << "   " << (t.first >= 0 ? weights.ReplaySeed(t.first) : "-")
        << "\n";
  }
  // The side totals take the default battle count, one side's sampled states.
  out << "\nSouth wins " << ShareText(r.SouthWin(), states) << "\n";
  out << "North wins " << ShareText(r.NorthWin(), states) << "\n";
  out << "Draws      " << ShareText(r.Draw(), states) << "\n";
  out << "Expected points per battle (a win " << kPointsForWin << ", a draw " << kPointsForDraw
      << "): south" << Fixed(" %.3f", r.SouthPoints()) << ", north" << Fixed(" %.3f", r.NorthPoints()) << "\n";
  out << "Battle length: " << Fixed("%.1f", r.MeanClicks()) << " clicks on average, " << r.longest
      << " at most.\n";
  out << "Replay one: TALVANOR_SEED=SEED " << BattleProgram() << " " << south.path << " " << north.path << "\n";
}

// A share and, for an estimate from `battles` battles, its 95% interval.
Json ShareJson(double share, const StateSet& states, int battles) {
  Json j;
  j["share"] = share;
  if (!states.exact()) {
    const Interval i = WilsonInterval(share, battles);
    j["interval"] = {i.low, i.high};
  }
  return j;
}

// Holds the same figures as `PrintTable`. The `sample` flag and the intervals appear only for
// estimates, and an ending's seed only when its state count is above zero.
Json PairingJson(const LoadedArmy& south, const LoadedArmy& north, const PairingResult& r, const StateSet& states,
                 const StartStateWeights& weights) {
  Json j;
  j["south"] = south.name;
  j["north"] = north.name;
  j["states"] = r.states;
  j["clicks"] = r.clicks;
  if (!states.exact()) j["sample"] = true;
  Json endings = Json::object();
  for (Ending e : kAllEndings) {
    const EndingTally& t = r[e];
    Json entry;
    entry["states"] = t.states;
    entry["share"] = r.Share(e);
    if (!states.exact()) {
      // Each per-ending interval is taken over the sampled state count, as in the table.
      const Interval i = WilsonInterval(r.Share(e), states.size());
      entry["interval"] = {i.low, i.high};
    }
    if (t.states > 0) entry["seed"] = weights.ReplaySeed(t.first);
    endings[std::string(EndingName(e))] = entry;
  }
  j["endings"] = endings;
  j["south_wins"] = ShareJson(r.SouthWin(), states, states.size());
  j["north_wins"] = ShareJson(r.NorthWin(), states, states.size());
  j["draws"] = ShareJson(r.Draw(), states, states.size());
  j["points"] = {{"south", r.SouthPoints()}, {"north", r.NorthPoints()}};
  j["battle_length"] = {{"mean_clicks", r.MeanClicks()}, {"longest_clicks", r.longest}};
  j["replay"] = "TALVANOR_SEED=SEED " + BattleProgram() + " " + south.path + " " + north.path;
  return j;
}

// Both armies once on each side: the first army's wins are its wins as south
// in the first pairing and as north in the second.
struct Combined {
  // Shares from 0 to 1, each the mean of the two pairings.
  double first = 0;
  double second = 0;
  double draw = 0;
  double FirstPoints() const { return kPointsForWin * first + kPointsForDraw * draw; }
  double SecondPoints() const { return kPointsForWin * second + kPointsForDraw * draw; }
};

Combined Combine(const PairingResult& first_south, const PairingResult& first_north) {
  // If the first army wins 0.6 as south and 0.4 as north, `first` is (0.6 + 0.4) / 2 = 0.5. The
  // second army's wins come from the opposite sides.
  return {(first_south.SouthWin() + first_north.NorthWin()) / 2,
          (first_south.NorthWin() + first_north.SouthWin()) / 2, (first_south.Draw() + first_north.Draw()) / 2};
}

Json CombinedJson(const LoadedArmy& first, const LoadedArmy& second, const Combined& c, const StateSet& states) {
  // The combined shares pool both pairings, so 1000 sampled states give an interval on 2000
  // battles.
  const int battles = 2 * states.size();
  Json j;
  j["armies"] = {first.name, second.name};
  j["wins"] = {ShareJson(c.first, states, battles), ShareJson(c.second, states, battles)};
  j["draws"] = ShareJson(c.draw, states, battles);
  j["points"] = {c.FirstPoints(), c.SecondPoints()};
  return j;
}

// "armies/Red.army" gives "red": `stem()` drops the folder and the last extension, then the result
// is lowercased.
std::string Stem(const std::string& name) { return AsciiLower(std::filesystem::path(name).stem().string()); }

// A replay file and page of the first battle of each ending, named
// SOUTH-NORTH-ENDING; gives the pages written.
std::vector<std::string> WriteReplays(const OddsOptions& options, const LoadedArmy& south, const LoadedArmy& north,
                                      const PairingResult& r, const StartStateWeights& weights) {
  std::vector<std::string> pages;
  for (Ending e : kAllEndings) {
    // Endings that never happened get no replay.
    if (r[e].first < 0) continue;
    // Uses the same seed that the table and the JSON give for this ending.
    const Replay replay = MakeReplay({south.name, south.army}, {north.name, north.army}, weights.ReplaySeed(r[e].first));
    const std::filesystem::path stem =
        std::filesystem::path(options.replays) / (Stem(south.name) + "-" + Stem(north.name) + "-" + std::string(EndingName(e)));
    ReplayOutputs outputs;
    outputs.replay = stem.string() + ".replay";
    outputs.html = stem.string() + ".html";
    outputs.game_dir = options.game_dir;
    WriteReplayOutputs(replay, outputs, {options.south, options.north});
    pages.push_back(outputs.html);
  }
  return pages;
}

}  // namespace

int RunOdds(const OddsOptions& options, Console& console) {
  const LoadedArmy south = LoadArmy(options.south);
  const LoadedArmy north = LoadArmy(options.north);
  if (!options.replays.empty()) {
    // Before the battles, so that a bad folder or missing pictures cost no wait.
    if (!std::filesystem::is_directory(options.replays)) {
      throw InputError(options.replays + ": --replays names no folder");
    }
    // Only a sample name in the folder is checked here. The real file names depend on which
    // endings occur.
    CheckOutputFile((std::filesystem::path(options.replays) / "page.html").string(), "--replays");
    // The tiles are loaded only so a bad game folder fails now. The result is dropped.
    FieldTiles::FromGameFolder(options.game_dir);
  }
  CheckResultFile(options.json, "--json");
  CommandScorer scorer(console, options.play);
  const ArmyFile armies[] = {south.army, north.army};
  // Pairings index into `armies`: {0, 1} puts army 0 south and army 1 north. With `--both`, the
  // swapped pairing's result is `results[1]`.
  std::vector<Pairing> pairings = {{0, 1}};
  if (options.both) pairings.push_back({1, 0});
  const auto results = scorer.Play(armies, pairings, south.name + " (south) against " + north.name +
                                                        (options.both ? ", both ways" : ""));
  const StateSet& states = scorer.states();
  const StartStateWeights& weights = scorer.scorer().weights();

  std::vector<std::string> pages;
  if (!options.replays.empty()) {
    pages = WriteReplays(options, south, north, results[0], weights);
    if (options.both) {
      // The armies are passed swapped, so these files are named NORTH-SOUTH-ENDING after the
      // second pairing's sides.
      const auto swapped = WriteReplays(options, north, south, results[1], weights);
      pages.insert(pages.end(), swapped.begin(), swapped.end());
    }
  }
  std::optional<Combined> combined;
  if (options.both) combined = Combine(results[0], results[1]);
  if (!options.json.empty()) {
    Json j = PairingJson(south, north, results[0], states, weights);
    if (combined) {
      j["swapped"] = PairingJson(north, south, results[1], states, weights);
      j["combined"] = CombinedJson(south, north, *combined, states);
    }
    if (!pages.empty()) j["replay_pages"] = pages;
    WriteResult(options.json, j.dump() + "\n", console);
    // When the JSON goes to standard output, the text tables are left out so that output holds
    // only JSON.
    if (options.json == kStandardOutput) return 0;
  }
  PrintTable(console.out, south, north, results[0], states, weights);
  for (const std::string& page : pages) console.out << "Replay page: " << page << "\n";
  // Without `--both`, there is only the one pairing to print.
  if (!combined) return 0;
  console.out << "\n";
  PrintTable(console.out, north, south, results[1], states, weights);
  console.out << "\nCombined, each army once on each side:\n";
  // Twice the sampled states, because the combined shares pool both pairings.
  const int battles = 2 * states.size();
  console.out << south.name << " wins " << ShareText(combined->first, states, battles) << "\n";
  console.out << north.name << " wins " << ShareText(combined->second, states, battles) << "\n";
  console.out << "Draws " << ShareText(combined->draw, states, battles) << "\n";
  console.out << "Expected points per battle: " << south.name << Fixed(" %.3f", combined->FirstPoints()) << ", "
              << north.name << Fixed(" %.3f", combined->SecondPoints()) << "\n";
  return 0;
}

}  // namespace talvanor::wartool
