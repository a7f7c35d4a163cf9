// The ranking picture: the score matrix as a heat map in rank order, each
// cell the row army's share of the points against the column army, coloured
// from loss (red) to win (green), with the standings beside it. Drawn in the
// game's 16 colours and its vector lettering, so it looks like a game screen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "wartool/armies/army_inputs.h"
#include "wartool/outputs/fixed_text.h"
#include "wartool/outputs/picture_canvas.h"
#include "wartool/outputs/rank_output.h"

namespace talvanor::wartool {
namespace {

constexpr int kMargin = 12;

}  // namespace

uint8_t ShareColour(double share) {
  if (share < 0.2) return kRed;
  if (share < 0.4) return kLightRed;
  if (share < 0.6) return kYellow;
  if (share < 0.8) return kLightGreen;
  return kGreen;
}

uint8_t LetterOn(uint8_t colour) { return colour == kRed || colour == kGreen ? kWhite : kBlack; }

std::string HeatMapLabel(const std::string& file_name) {
  std::string stem = std::filesystem::path(file_name).stem().string();
  if (stem.size() > kLabelChars) stem = stem.substr(0, kLabelChars - 1) + "~";
  return stem;
}

HeatMapGrid PlanHeatMap(int armies) {
  HeatMapGrid grid;
  // Cells big enough for their figure while the matrix stays on a screen or
  // two; from 49 armies on, just tall enough for a line of lettering.
  grid.cell = armies <= 12 ? 32 : armies <= 20 ? 26 : armies <= 48 ? 16 : kGlyphHeight;
  grid.figures = grid.cell >= 26;
  // Each number needs its width and a blank on either side; neighbours on
  // one line are head_lines columns apart.
  const int widest = TextWidth(std::to_string(armies)) + 2 * kGlyphWidth / 2;
  grid.head_lines = (widest + grid.cell - 1) / grid.cell;
  return grid;
}

int HeatMapGrid::HeadX(int column, int rank) const {
  return column * cell + (cell - TextWidth(std::to_string(rank))) / 2;
}

void WriteHeatMap(const std::filesystem::path& path, const Ranking& ranking) {
  const auto& standings = ranking.standings();
  const int n = static_cast<int>(standings.size());
  const HeatMapGrid grid = PlanHeatMap(n);
  const int cell = grid.cell;
  const int row_step = std::max(cell, kGlyphHeight + 3);  // standings lines

  size_t name_chars = 4;
  for (const Standing& s : standings) {
    name_chars = std::max(name_chars, HeatMapLabel(ranking.armies()[s.army].name).size());
  }
  const int rank_chars = n >= 100 ? 4 : n >= 10 ? 3 : 2;
  const int label_width = TextWidth(std::string(rank_chars + name_chars, ' '));

  const int title_y = kMargin;
  const int header_y = title_y + 2 * (kGlyphHeight + 6);
  const int head_step = kGlyphHeight + 2;
  const int matrix_x = kMargin + label_width + 8;
  const int matrix_y = header_y + grid.head_lines * head_step + 4;
  const int matrix_size = n * cell;
  const int table_x = matrix_x + matrix_size + 16;
  const std::string table_head = "RANK ARMY" + std::string(name_chars - 4, ' ') + " POINTS RATING";
  const int table_lines_end = matrix_y + n * row_step;
  const int legend_y = std::max(matrix_y + matrix_size, table_lines_end) + 20;
  const int width = std::max(640, table_x + TextWidth(table_head) + kMargin);
  const int height = std::max(480, legend_y + 3 * (kGlyphHeight + 8) + kMargin);

  Canvas canvas(width, height);
  canvas.Text(kMargin, title_y, kYellow, kBlue, " TALVANOR RANKING ");
  const std::string subtitle =
      ranking.exact() ? "EXACT - EVERY BATTLE OF EVERY PAIRING ON BOTH SIDES"
                      : "ESTIMATE FROM " + std::to_string(ranking.states()) + " OF 65536 BATTLES PER PAIRING";
  canvas.Text(kMargin, title_y + kGlyphHeight + 6, kWhite, kBlack, subtitle);

  // Column heads: the rank of the column army, on staggered lines where they would touch.
  for (int c = 0; c < n; ++c) {
    canvas.Text(matrix_x + grid.HeadX(c, standings[c].rank), header_y + grid.HeadLine(c) * head_step, kYellow, kBlack,
                std::to_string(standings[c].rank));
  }
  for (int r = 0; r < n; ++r) {
    const Standing& row = standings[r];
    std::string label = std::to_string(row.rank);
    label += std::string(rank_chars - label.size(), ' ') + HeatMapLabel(ranking.armies()[row.army].name);
    canvas.Text(kMargin, matrix_y + r * cell + (cell - kGlyphHeight) / 2, kYellow, kBlack, label);
    for (int c = 0; c < n; ++c) {
      const int x = matrix_x + c * cell;
      const int y = matrix_y + r * cell;
      if (r == c) {
        canvas.Box(x, y, cell - 1, cell - 1, kDarkGrey);
        continue;
      }
      const double share = ranking.Cell(row.army, standings[c].army).points / kPointsForWin;
      const uint8_t colour = ShareColour(share);
      canvas.Box(x, y, cell - 1, cell - 1, colour);
      if (grid.figures) {
        const std::string figure = std::to_string(static_cast<int>(std::lround(100 * share)));
        canvas.Text(x + (cell - 1 - TextWidth(figure)) / 2 + 1, y + (cell - 1 - kGlyphHeight) / 2 + 1,
                    LetterOn(colour), colour, figure);
      }
    }
  }

  // The standings beside the matrix, one line per army.
  canvas.Text(table_x, header_y, kYellow, kBlack, table_head);
  for (int r = 0; r < n; ++r) {
    const Standing& s = standings[r];
    std::string line = std::to_string(s.rank);
    line += std::string(5 - std::min<size_t>(5, line.size()), ' ');
    std::string name = HeatMapLabel(ranking.armies()[s.army].name);
    line += name + std::string(name_chars - name.size(), ' ');
    line += Fixed(" %6.3f", s.points) + Fixed(" %6.0f", s.rating);
    const int y = matrix_y + r * row_step + (row_step - 1 - kGlyphHeight) / 2;
    canvas.Text(table_x, y, r == 0 ? kYellow : kWhite, kBlack, line);
  }

  // The legend: the five colours and the share of the points each stands for.
  const char* const kSteps[] = {"0-19", "20-39", "40-59", "60-79", "80-100"};
  const double kMiddles[] = {0.1, 0.3, 0.5, 0.7, 0.9};
  canvas.Text(kMargin, legend_y, kWhite, kBlack, "ROW ARMY AGAINST COLUMN ARMY - ITS SHARE OF THE POINTS IN 100");
  canvas.Text(kMargin, legend_y + 2 * (kGlyphHeight + 8), kLightGrey, kBlack,
              "ROWS AND COLUMNS IN RANK ORDER - THE NUMBER ABOVE A COLUMN IS THE RANK OF ITS ARMY");
  int x = kMargin;
  const int legend_boxes_y = legend_y + kGlyphHeight + 8;
  canvas.Text(x, legend_boxes_y, kWhite, kBlack, "LOSS ");
  x += TextWidth("LOSS ");
  for (int i = 0; i < 5; ++i) {
    const uint8_t colour = ShareColour(kMiddles[i]);
    const std::string text = std::string(" ") + kSteps[i] + " ";
    canvas.Text(x, legend_boxes_y, LetterOn(colour), colour, text);
    x += TextWidth(text) + 4;
  }
  canvas.Text(x + 4, legend_boxes_y, kWhite, kBlack, "WIN");
  canvas.Save(path);
}

}  // namespace talvanor::wartool
