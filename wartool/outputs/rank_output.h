// A ranking as players read it: the standings table, the score matrix as CSV,
// everything as JSON, and the heat map picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "wartool/scoring/ranking.h"

namespace talvanor::wartool {

void PrintStandings(std::ostream& out, const Ranking& ranking);

// Row army against column army in rank order, one line per pair:
// army,opponent,win,draw,points (shares per battle, both sides combined).
std::string MatrixCsv(const Ranking& ranking);

// The score matrix as a grid in rank order, as the heat map shows it: a head
// line of the column armies, then per row army its name and its share of the
// points (0-100) against each column army; the diagonal is empty.
std::string MatrixGridCsv(const Ranking& ranking);

// {"states", "armies": standings in rank order, "matrix": {...}}.
std::string RankingJson(const Ranking& ranking);

// The colour of a share of the points (0 .. 1) in the heat maps, in five
// steps from loss (red) to win (green), and the letter colour that reads on it.
uint8_t ShareColour(double share);
uint8_t LetterOn(uint8_t colour);

// The score matrix as a heat map in the game's lettering and palette, with
// the standings beside it. Throws OutputError when the file cannot be written.
void WriteHeatMap(const std::filesystem::path& path, const Ranking& ranking);

// Where the heat map of `armies` armies puts its matrix: the size of a cell,
// and per column the rank number at its head, centred on the column and
// staggered over as many lines as the numbers need to stand apart.
struct HeatMapGrid {
  int cell = 0;          // pixels, a cell's side
  int head_lines = 1;    // lines of column numbers
  bool figures = false;  // each cell shows its figure
  // The left edge and line of column c's number, relative to the matrix.
  int HeadX(int column, int rank) const;
  int HeadLine(int column) const { return column % head_lines; }
};
HeatMapGrid PlanHeatMap(int armies);

// An army's label on the picture: its file name without ".war", cut to
// kLabelChars with a closing "~" when longer.
inline constexpr size_t kLabelChars = 20;
std::string HeatMapLabel(const std::string& file_name);

}  // namespace talvanor::wartool
