// A ranking as players read it: the standings table, the score matrix as CSV,
// everything as JSON, and the heat map picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "wartool/ranking.h"

namespace talvanor::wartool {

void PrintStandings(std::ostream& out, const Ranking& ranking);

// Row army against column army in rank order, one line per pair:
// army,opponent,win,draw,points (shares per battle, both sides combined).
std::string MatrixCsv(const Ranking& ranking);

// {"states", "armies": standings in rank order, "matrix": {...}}.
std::string RankingJson(const Ranking& ranking);

// The colour of a share of the points (0 .. 1) in the heat maps, in five
// steps from loss (red) to win (green), and the letter colour that reads on it.
uint8_t ShareColour(double share);
uint8_t LetterOn(uint8_t colour);

// The score matrix as a heat map in the game's lettering and palette, with
// the standings beside it. Throws OutputError when the file cannot be written.
void WriteHeatMap(const std::filesystem::path& path, const Ranking& ranking);

}  // namespace talvanor::wartool
