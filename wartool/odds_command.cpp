// wartool odds: every battle of one pairing, tallied by ending.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <filesystem>
#include <string>

#include "platform/ascii.h"
#include "wartool/army_inputs.h"
#include "wartool/command_scorer.h"
#include "wartool/commands.h"
#include "wartool/fixed_text.h"
#include "wartool/replay/field_tiles.h"
#include "wartool/replay/replay_file.h"
#include "wartool/replay/replay_outputs.h"

namespace talvanor::wartool {
namespace {

using Json = nlohmann::ordered_json;

// Six characters wide with two decimals, then " %": 0.5 gives " 50.00 %".
std::string Percent(double share) { return Fixed("%6.2f %%", 100 * share); }

// A share, with its interval when it is an estimate from `battles` battles
// (one side's battles unless given).
std::string ShareText(double share, const StateSet& states, int battles = 0) {
  std::string text = Percent(share);
  // A sampled state set adds the 95% Wilson interval. battles defaults to states.size(), the
  // battles of one side; the combined figures pass twice that. For example low 0.48 and high 0.52
  // append "  48.00 -  52.00".
  if (!states.exact()) {
    const Interval i = WilsonInterval(share, battles ? battles : states.size());
    text += Fixed("  %6.2f", 100 * i.low) + Fixed(" - %6.2f", 100 * i.high);
  }
  return text;
}

// One row per ending. The seed column gives the replay seed of the first start state that ended
// that way, or "-" when no state did (first < 0).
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
    // The ending name is padded to 11 characters and the state count to 8, so the columns line up
    // under the heading.
    std::snprintf(head, sizeof head, "%-11s %8u  ", std::string(EndingName(e)).c_str(), t.states);
    out << head << ShareText(r.Share(e), states) << "   " << (t.first >= 0 ? weights.ReplaySeed(t.first) : "-")
        << "\n";
  }
  out << "\nSouth wins " << ShareText(r.SouthWin(), states) << "\n";
  out << "North wins " << ShareText(r.NorthWin(), states) << "\n";
  out << "Draws      " << ShareText(r.Draw(), states) << "\n";
  out << "Expected points per battle (a win " << kPointsForWin << ", a draw " << kPointsForDraw
      << "): south" << Fixed(" %.3f", r.SouthPoints()) << ", north" << Fixed(" %.3f", r.NorthPoints()) << "\n";
  out << "Battle length: " << Fixed("%.1f", r.MeanClicks()) << " clicks on average, " << r.longest
      << " at most.\n";
  out << "Replay one in the game folder: TALVANOR_SEED=SEED ./vostrel " << south.name << " " << north.name << "\n";
}

// The interval appears only for a sample, and the seed only when at least one state gave that
// ending, so readers must treat both keys as optional.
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
      const Interval i = WilsonInterval(r.Share(e), states.size());
      entry["interval"] = {i.low, i.high};
    }
    if (t.states > 0) entry["seed"] = weights.ReplaySeed(t.first);
    endings[std::string(EndingName(e))] = entry;
  }
  j["endings"] = endings;
  return j;
}

// The lower-cased file stem, used in replay file names: "Knights.army" gives "knights".
std::string Stem(const std::string& name) { return AsciiLower(std::filesystem::path(name).stem().string()); }

// A replay file and page of the first battle of each ending, named
// SOUTH-NORTH-ENDING; gives the pages written.
std::vector<std::string> WriteReplays(const OddsOptions& options, const LoadedArmy& south, const LoadedArmy& north,
                                      const PairingResult& r, const StartStateWeights& weights) {
  std::vector<std::string> pages;
  for (Ending e : kAllEndings) {
    // An ending no battle reached has no replay, so fewer pages than endings may be written.
    if (r[e].first < 0) continue;
    // The battle is played again from the replay seed of the ending's first start state.
    const Replay replay = MakeReplay({south.name, south.army}, {north.name, north.army}, weights.ReplaySeed(r[e].first));
    const std::filesystem::path stem =
        std::filesystem::path(options.replays) / (Stem(south.name) + "-" + Stem(north.name) + "-" + std::string(EndingName(e)));
    ReplayOutputs outputs;
    outputs.replay = stem.string() + ".replay";
    outputs.html = stem.string() + ".html";
    outputs.game_dir = options.game_dir;
    WriteReplayOutputs(replay, outputs);
    pages.push_back(outputs.html);
  }
  return pages;
}

}  // namespace

// Loads both armies, checks the replay folder early, plays the pairing (and the swapped one with
// --both), writes the replays, then prints either JSON or the text tables. Returns 0; failures
// leave as exceptions.
int RunOdds(const OddsOptions& options, Console& console) {
  const LoadedArmy south = LoadArmy(options.south);
  const LoadedArmy north = LoadArmy(options.north);
  if (!options.replays.empty()) {
    // Before the battles, so that a bad folder or missing pictures cost no wait.
    if (!std::filesystem::is_directory(options.replays)) {
      throw InputError(options.replays + ": --replays names no folder");
    }
    // page.html is only a sample name, used to check that files can be written into the folder.
    CheckOutputFile((std::filesystem::path(options.replays) / "page.html").string(), "--replays");
    // The tiles are loaded only so that a game folder without the pictures fails now; the result
    // is discarded.
    FieldTiles::FromGameFolder(options.game_dir);
  }
  CommandScorer scorer(console, options.play);
  const ArmyFile armies[] = {south.army, north.army};
  // armies[0] plays south against armies[1]. results follows the order of pairings, so results[1]
  // exists only with --both.
  std::vector<Pairing> pairings = {{0, 1}};
  if (options.both) pairings.push_back({1, 0});
  const auto results = scorer.Play(armies, pairings);
  const StateSet& states = scorer.states();
  const StartStateWeights& weights = scorer.scorer().weights();

  std::vector<std::string> pages;
  if (!options.replays.empty()) {
    pages = WriteReplays(options, south, north, results[0], weights);
    if (options.both) {
      const auto swapped = WriteReplays(options, north, south, results[1], weights);
      pages.insert(pages.end(), swapped.begin(), swapped.end());
    }
  }
  // With --json the text is replaced, not added to; the replay page list goes into the JSON.
  if (options.json) {
    Json j = PairingJson(south, north, results[0], states, weights);
    if (options.both) j["swapped"] = PairingJson(north, south, results[1], states, weights);
    if (!pages.empty()) j["replay_pages"] = pages;
    console.out << j.dump() << "\n";
    return 0;
  }
  PrintTable(console.out, south, north, results[0], states, weights);
  for (const std::string& page : pages) console.out << "Replay page: " << page << "\n";
  if (!options.both) return 0;
  console.out << "\n";
  PrintTable(console.out, north, south, results[1], states, weights);
  // The first army's wins: as south in the first table, as north in the second.
  const double first = (results[0].SouthWin() + results[1].NorthWin()) / 2;
  const double second = (results[0].NorthWin() + results[1].SouthWin()) / 2;
  const double draw = (results[0].Draw() + results[1].Draw()) / 2;
  console.out << "\nCombined, each army once on each side:\n";
  // The combined shares rest on the battles of both pairings, so their intervals use twice the
  // state count.
  const int battles = 2 * states.size();
  console.out << south.name << " wins " << ShareText(first, states, battles) << "\n";
  console.out << north.name << " wins " << ShareText(second, states, battles) << "\n";
  console.out << "Draws " << ShareText(draw, states, battles) << "\n";
  // Each army's points per battle come from the combined shares: kPointsForWin times its wins plus
  // kPointsForDraw times the draws.
  console.out << "Expected points per battle: " << south.name
              << Fixed(" %.3f", kPointsForWin * first + kPointsForDraw * draw) << ", " << north.name
              << Fixed(" %.3f", kPointsForWin * second + kPointsForDraw * draw) << "\n";
  return 0;
}

}  // namespace talvanor::wartool
