/*
 * Shows a BenchReport three ways: a text table, JSON and CSV. WriteBench sends the JSON and CSV
 * through WriteResult and then prints the text only if neither went to standard output. For
 * opponent i, every form reads as_south[i] and as_north[i], so both vectors must be at least as
 * long as opponents. The loss share is never stored; it is always derived as 1 − win − draw.
 */
#include "wartool/outputs/bench_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "wartool/outputs/fixed_text.h"
#include "wartool/outputs/result_files.h"

namespace talvanor::wartool {
namespace {

using Json = nlohmann::ordered_json;

// Win, draw and loss of one side, in per cent.
std::string SideText(double win, double draw) {
  // The loss is whatever remains: win 0.5 and draw 0.2 give "  50.00  20.00  30.00".
  return Fixed("%6.2f", 100 * win) + Fixed("%6.2f", 100 * draw) + Fixed("%7.2f", 100 * (1 - win - draw));
}

// The report is exact only when every one of the kStartStates start states was played.
bool Exact(const BenchReport& r) { return r.states == kStartStates; }

Json SideJson(double win, double draw) { return {{"win", win}, {"draw", draw}, {"loss", 1 - win - draw}}; }

// score_interval is written only for a sample; dump(1) indents by one space.
std::string BenchJson(const BenchReport& r) {
  Json j;
  j["army"] = r.army;
  j["author"] = r.author;
  j["suite"] = r.suite;
  j["states"] = r.states;
  j["exact"] = Exact(r);
  j["army_left_out"] = r.left_out;
  j["score"] = r.result.Score();
  if (!Exact(r)) {
    const Interval i = r.result.ScoreInterval(r.states);
    j["score_interval"] = {i.low, i.high};
  }
  Json opponents = Json::array();
  for (size_t i = 0; i < r.opponents.size(); ++i) {
    const PairingResult& s = r.result.as_south[i];
    const PairingResult& n = r.result.as_north[i];
    opponents.push_back({{"name", r.opponents[i]},
                         {"as_south", SideJson(s.SouthWin(), s.Draw())},
                         {"as_north", SideJson(n.NorthWin(), n.Draw())},
                         {"points", r.result.PointsAgainst(i)}});
  }
  j["opponents"] = opponents;
  return j.dump(1) + "\n";
}

std::string BenchCsv(const BenchReport& r) {
  std::string csv = "opponent,south_win,south_draw,south_loss,north_win,north_draw,north_loss,points\n";
  for (size_t i = 0; i < r.opponents.size(); ++i) {
    const PairingResult& s = r.result.as_south[i];
    const PairingResult& n = r.result.as_north[i];
    csv += CsvField(r.opponents[i]);
    // Each value is written by ExactNumber, so the CSV reads back to the same doubles.
    for (double share : {s.SouthWin(), s.Draw(), 1 - s.SouthWin() - s.Draw(), n.NorthWin(), n.Draw(),
                         1 - n.NorthWin() - n.Draw(), r.result.PointsAgainst(i)}) {
      csv += ',';
      csv += ExactNumber(share);
    }
    csv += "\n";
  }
  return csv;
}

void PrintBench(std::ostream& out, const BenchReport& r) {
  out << "Benchmark of " << r.army << " (" << r.author << ") against the suite " << r.suite << " ("
      << r.opponents.size() << " armies" << (r.left_out ? "; the army itself left out" : "") << "), ";
  if (Exact(r)) {
    out << "exact.\n";
  } else {
    out << "ESTIMATE from " << r.states << " of the 65536 start states.\n";
  }
  out << "\nScore " << Fixed("%.1f", r.result.Score()) << " of 100";
  if (!Exact(r)) {
    const Interval i = r.result.ScoreInterval(r.states);
    out << " (95% interval " << Fixed("%.1f", i.low) << " - " << Fixed("%.1f", i.high) << ")";
  }
  out << "  (points won over the points of winning every battle)\n\n";
  size_t width = 8;
  // The name column is at least as wide as "Opponent", so width - 8 and width - size never go
  // below zero.
  for (const std::string& name : r.opponents) width = std::max(width, name.size());
  out << "Opponent" << std::string(width - 8, ' ')
      << "    as south: win  draw   loss    as north: win  draw   loss   points\n";
  for (size_t i = 0; i < r.opponents.size(); ++i) {
    const PairingResult& south = r.result.as_south[i];
    const PairingResult& north = r.result.as_north[i];
    out << r.opponents[i] << std::string(width - r.opponents[i].size(), ' ') << "          "
        << SideText(south.SouthWin(), south.Draw()) << "          " << SideText(north.NorthWin(), north.Draw())
        << Fixed("  %6.3f", r.result.PointsAgainst(i)) << "\n";
  }
  out << "\nWin, draw and loss in per cent of the battles; points per battle (a win " << kPointsForWin << ", a draw "
      << kPointsForDraw << ").\n";
}

}  // namespace

void WriteBench(const BenchReport& report, const std::string& json, const std::string& csv, Console& console) {
  WriteResult(json, BenchJson(report), console);
  WriteResult(csv, BenchCsv(report), console);
  // Text is skipped when either target is "-", so standard output carries only that one
  // machine-readable result.
  if (!ResultOnStandardOutput({&json, &csv})) PrintBench(console.out, report);
}

}  // namespace talvanor::wartool
