// wartool bench: one army against a benchmark suite (a folder of opponents),
// as south and as north, scored 0-100.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "wartool/armies/army_inputs.h"
#include "wartool/commands/command_scorer.h"
#include "wartool/commands/commands.h"
#include "wartool/armies/named_files.h"
#include "wartool/outputs/fixed_text.h"
#include "wartool/outputs/result_files.h"

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;

using Json = nlohmann::ordered_json;

// Win, draw and loss of one side, in per cent.
std::string SideText(double win, double draw) {
  return Fixed("%6.2f", 100 * win) + Fixed("%6.2f", 100 * draw) + Fixed("%7.2f", 100 * (1 - win - draw));
}

// The 95% interval of a score estimated from `battles` battles per pairing:
// the points of one battle vary with its ending, and the score is their mean
// over every pairing (normal approximation, within 0-100).
Interval ScoreInterval(const SuiteResult& result, int battles) {
  double variance = 0;  // of the sum of the pairings' mean points
  const auto add = [&](double win, double draw) {
    const double mean = kPointsForWin * win + kPointsForDraw * draw;
    const double square = kPointsForWin * kPointsForWin * win + kPointsForDraw * kPointsForDraw * draw;
    variance += (square - mean * mean) / battles;
  };
  for (size_t i = 0; i < result.as_south.size(); ++i) {
    add(result.as_south[i].SouthWin(), result.as_south[i].Draw());
    add(result.as_north[i].NorthWin(), result.as_north[i].Draw());
  }
  const double pairings = 2.0 * static_cast<double>(result.as_south.size());
  const double half = 1.96 * 100 * std::sqrt(variance) / (kPointsForWin * pairings);
  return {std::max(0.0, result.Score() - half), std::min(100.0, result.Score() + half)};
}

Json SideJson(double win, double draw) { return {{"win", win}, {"draw", draw}, {"loss", 1 - win - draw}}; }

std::string BenchJson(const LoadedArmy& army, const std::string& suite, const std::vector<LoadedArmy>& members,
                      bool left_out, const StateSet& states, const SuiteResult& result) {
  Json j;
  j["army"] = army.name;
  j["author"] = TrimmedAuthor(army.army);
  j["suite"] = suite;
  j["states"] = states.size();
  j["exact"] = states.exact();
  j["army_left_out"] = left_out;
  j["score"] = result.Score();
  if (!states.exact()) {
    const Interval i = ScoreInterval(result, states.size());
    j["score_interval"] = {i.low, i.high};
  }
  Json opponents = Json::array();
  for (size_t i = 0; i < members.size(); ++i) {
    opponents.push_back({{"name", members[i].name},
                         {"as_south", SideJson(result.as_south[i].SouthWin(), result.as_south[i].Draw())},
                         {"as_north", SideJson(result.as_north[i].NorthWin(), result.as_north[i].Draw())},
                         {"points", result.PointsAgainst(i)}});
  }
  j["opponents"] = opponents;
  return j.dump(1) + "\n";
}

std::string BenchCsv(const std::vector<LoadedArmy>& members, const SuiteResult& result) {
  std::string csv = "opponent,south_win,south_draw,south_loss,north_win,north_draw,north_loss,points\n";
  for (size_t i = 0; i < members.size(); ++i) {
    const PairingResult& s = result.as_south[i];
    const PairingResult& n = result.as_north[i];
    csv += CsvField(members[i].name);
    for (double share : {s.SouthWin(), s.Draw(), 1 - s.SouthWin() - s.Draw(), n.NorthWin(), n.Draw(),
                         1 - n.NorthWin() - n.Draw(), result.PointsAgainst(i)}) {
      csv += "," + ExactNumber(share);
    }
    csv += "\n";
  }
  return csv;
}

}  // namespace

int RunBench(const BenchOptions& options, Console& console) {
  const LoadedArmy army = LoadArmy(options.army);
  CheckResultFile(options.json, "--json");
  CheckResultFile(options.csv, "--csv");
  CheckOneOnStandardOutput({&options.json, &options.csv});
  const std::string suite_folder = FindSuite(options.suite);
  std::vector<LoadedArmy> members = LoadArmies({suite_folder});
  // The army does not meet itself (a member with the same cells): a battle
  // against a copy is worth half the points whatever the army.
  const uint64_t own_cells = CellsHash(army.army);
  const auto left_out = std::erase_if(members, [&](const LoadedArmy& m) { return CellsHash(m.army) == own_cells; });
  if (members.empty()) throw InputError(options.suite + ": the suite holds no opponents for " + army.name);

  CommandScorer scorer(console, options.play);
  std::vector<ArmyFile> suite;
  for (const LoadedArmy& m : members) suite.push_back(m.army);
  const SuiteResult result = scorer.PlaySuite(
      army.army, suite, army.name + " against " + std::to_string(members.size()) + " armies of the suite");

  const std::string suite_name = fs::path(options.suite).lexically_normal().filename().string();
  const StateSet& states = scorer.states();
  WriteResult(options.json, BenchJson(army, suite_name.empty() ? options.suite : suite_name, members, left_out > 0,
                                      states, result), console);
  WriteResult(options.csv, BenchCsv(members, result), console);
  if (ResultOnStandardOutput({&options.json, &options.csv})) return 0;

  std::ostream& out = console.out;
  out << "Benchmark of " << army.name << " (" << TrimmedAuthor(army.army) << ") against the suite "
      << (suite_name.empty() ? options.suite : suite_name) << " (" << members.size() << " armies"
      << (left_out ? "; the army itself left out" : "") << "), ";
  if (scorer.states().exact()) {
    out << "exact.\n";
  } else {
    out << "ESTIMATE from " << scorer.states().size() << " of the 65536 start states.\n";
  }
  out << "\nScore " << Fixed("%.1f", result.Score()) << " of 100";
  if (!states.exact()) {
    const Interval i = ScoreInterval(result, states.size());
    out << " (95% interval " << Fixed("%.1f", i.low) << " - " << Fixed("%.1f", i.high) << ")";
  }
  out
      << "  (points won over the points of winning every battle)\n\n";
  size_t width = 8;
  for (const LoadedArmy& m : members) width = std::max(width, m.name.size());
  out << "Opponent" << std::string(width - 8, ' ')
      << "    as south: win  draw   loss    as north: win  draw   loss   points\n";
  for (size_t i = 0; i < members.size(); ++i) {
    const PairingResult& south = result.as_south[i];
    const PairingResult& north = result.as_north[i];
    out << members[i].name << std::string(width - members[i].name.size(), ' ') << "          "
        << SideText(south.SouthWin(), south.Draw()) << "          " << SideText(north.NorthWin(), north.Draw())
        << Fixed("  %6.3f", result.PointsAgainst(i)) << "\n";
  }
  out << "\nWin, draw and loss in per cent of the battles; points per battle (a win " << kPointsForWin
      << ", a draw " << kPointsForDraw << ").\n";
  return 0;
}

}  // namespace talvanor::wartool
