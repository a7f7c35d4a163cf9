/*
 * Renders a Ranking as a padded standings table on a stream, as the score matrix in CSV (one pair
 * per line, or a grid) and as JSON holding the standings and three matrices. Each form walks
 * ranking.standings() for rank order and looks up names through the standing's army index into
 * ranking.armies(). Pairwise figures come from Ranking::Cell, and the diagonal, where row and
 * column are the same army, is skipped, left empty or written as null.
 */
#include "wartool/outputs/rank_output.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "wartool/outputs/fixed_text.h"

namespace talvanor::wartool {
namespace {

using Json = nlohmann::ordered_json;

}  // namespace

void PrintStandings(std::ostream& out, const Ranking& ranking) {
  const auto& armies = ranking.armies();
  const size_t n = armies.size();
  // n armies give n·(n-1) ordered pairings, since each meets every other on both sides: 5 armies
  // make 20.
  out << "Ranking of " << n << " armies: every ordered pairing ("
      << n * (n - 1) << " pairings, " << ranking.battles() << " battles) ";
  if (ranking.exact()) {
    out << "over all 65536 start states, exact.\n\n";
  } else {
    out << "over " << ranking.states() << " of the 65536 start states: ESTIMATES, 95% intervals.\n\n";
  }
  // The columns start at the width of their headings, "Army" and "Author", and widen to the
  // longest name or author.
  size_t name_width = 4;
  size_t author_width = 6;
  for (const RankedArmy& a : armies) {
    name_width = std::max(name_width, a.name.size());
    author_width = std::max(author_width, a.author.size());
  }
  // Pads with blanks up to width. Text already that long or longer comes back unchanged, because
  // the min keeps the unsigned subtraction from wrapping.
  auto pad = [](std::string text, size_t width) { return text + std::string(width - std::min(width, text.size()), ' '); };
  out << "Rank  " << pad("Army", name_width) << "  " << pad("Author", author_width)
      << "  Points   Win %  Draw %  Rating\n";
  bool any_unseparated = false;
  for (const Standing& s : ranking.standings()) {
    const RankedArmy& a = armies[s.army];
    char rank[16];
    // A '~' after the rank marks a standing not separated from the one above, and it also turns on
    // the footnote at the end.
    std::snprintf(rank, sizeof rank, "%4d%c ", s.rank, s.separated ? ' ' : '~');
    any_unseparated |= !s.separated;
    out << rank << pad(a.name, name_width) << "  " << pad(a.author, author_width) << "  "
        << Fixed("%6.3f", s.points) << "  " << Fixed("%6.2f", 100 * s.win) << "  " << Fixed("%6.2f", 100 * s.draw)
        << "  " << Fixed("%6.0f", s.rating);
    // Only estimates carry a rating interval.
    if (!ranking.exact()) out << "  (" << Fixed("%.0f", s.low) << " - " << Fixed("%.0f", s.high) << ")";
    out << "\n";
  }
  out << "\nPoints: expected points per battle (a win " << kPointsForWin << ", a draw " << kPointsForDraw
      << "), over every battle the army fights.\n"
      << "Rating: Bradley-Terry strength fitted to the pairwise results, on the Elo scale (mean 1500).\n";
  if (any_unseparated) out << "~ its rating interval overlaps that of the army ranked above: not separated.\n";
}

std::string MatrixCsv(const Ranking& ranking) {
  std::string csv = "army,opponent,win,draw,points\n";
  const auto& standings = ranking.standings();
  for (const Standing& row : standings) {
    for (const Standing& column : standings) {
      // An army has no line against itself.
      if (row.army == column.army) continue;
      const MatrixCell cell = ranking.Cell(row.army, column.army);
      csv += CsvField(ranking.armies()[row.army].name) + "," + CsvField(ranking.armies()[column.army].name) + "," +
             ExactNumber(cell.win) + "," + ExactNumber(cell.draw) + "," + ExactNumber(cell.points) + "\n";
    }
  }
  return csv;
}

std::string MatrixGridCsv(const Ranking& ranking) {
  const auto& standings = ranking.standings();
  std::string csv = "\"row army against column army: share of the points\"";
  for (const Standing& column : standings) {
    csv += ',';
    csv += CsvField(ranking.armies()[column.army].name);
  }
  csv += "\n";
  for (const Standing& row : standings) {
    csv += CsvField(ranking.armies()[row.army].name);
    for (const Standing& column : standings) {
      csv += ",";
      // Dividing by kPointsForWin gives the share of the best possible result, in percent with one
      // decimal: points equal to kPointsForWin print as 100.0. The diagonal field stays empty.
      if (row.army != column.army) csv += Fixed("%.1f", 100 * ranking.Cell(row.army, column.army).points / kPointsForWin);
    }
    csv += "\n";
  }
  return csv;
}

std::string RankingJson(const Ranking& ranking) {
  Json j;
  j["states"] = ranking.states();
  j["exact"] = ranking.exact();
  j["battles"] = ranking.battles();
  j["clicks"] = ranking.clicks();
  Json armies = Json::array();
  Json names = Json::array();
  for (const Standing& s : ranking.standings()) {
    const RankedArmy& a = ranking.armies()[s.army];
    Json entry;
    entry["name"] = a.name;
    entry["author"] = a.author;
    entry["rank"] = s.rank;
    entry["points"] = s.points;
    entry["win"] = s.win;
    entry["draw"] = s.draw;
    entry["rating"] = s.rating;
    // As in the table, the interval and the separation are written only for estimates.
    if (!ranking.exact()) {
      entry["rating_interval"] = {s.low, s.high};
      entry["separated"] = s.separated;
    }
    armies.push_back(entry);
    names.push_back(a.name);
  }
  j["armies"] = armies;
  Json win = Json::array();
  Json draw = Json::array();
  Json points = Json::array();
  for (const Standing& row : ranking.standings()) {
    Json w = Json::array();
    Json d = Json::array();
    Json p = Json::array();
    for (const Standing& column : ranking.standings()) {
      // The diagonal is null in each of the three matrices, which keeps them square and in the
      // same rank order as matrix.armies.
      if (row.army == column.army) {
        w.push_back(nullptr);
        d.push_back(nullptr);
        p.push_back(nullptr);
        continue;
      }
      const MatrixCell cell = ranking.Cell(row.army, column.army);
      w.push_back(cell.win);
      d.push_back(cell.draw);
      p.push_back(cell.points);
    }
    win.push_back(w);
    draw.push_back(d);
    points.push_back(p);
  }
  j["matrix"] = {{"armies", names}, {"win", win}, {"draw", draw}, {"points", points}};
  // Indented by one space per level and ended with a newline.
  return j.dump(1) + "\n";
}

}  // namespace talvanor::wartool
