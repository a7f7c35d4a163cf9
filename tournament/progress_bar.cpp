#include "tournament/progress_bar.h"

#include <cmath>

#include "platform/machine.h"

namespace talvanor {

namespace {
constexpr float kListOverhead = 28;  // bytes of the list that never go away
constexpr char kBlock = '\xB2';
}  // namespace

std::string ProgressBarLine() {
  const std::string left_end = "\xC3", tick = "\xC5", right_end = "\xB4";
  const std::string nine(9, '\xC1'), three(3, '\xC1');
  return "Progress:   0%" + left_end + nine + tick + nine + tick + three + "50%" + three + tick + nine +
         tick + nine + right_end + "100% < Done";
}

float ProgressBlocks(float start_size, float current_size) {
  // At the two sizes where a division would be by zero the count takes its
  // limit: no start measure gives no blocks, no work left gives a full bar.
  if (start_size == kListOverhead) return 0;
  if (current_size == kListOverhead) return kWholeTournamentBlocks;
  const float a = (start_size + (-kListOverhead)) / 100;
  const float b = (current_size + (-kListOverhead)) / 100;
  const float c = a / b;
  const float d = 100 / c;
  const float e = d / 2;
  const float blocks = kWholeTournamentBlocks - e;
  if (!(blocks > 0)) return 0;  // also catches NaN
  return std::fmin(blocks, kWholeTournamentBlocks);
}

void DrawProgressBar(Machine& machine, float blocks) {
  Screen& screen = machine.screen;
  screen.SetTextColour(kLightGrey);
  screen.PlaceCursor(kProgressRow, 1);
  screen.PrintText(ProgressBarLine(), true);
  screen.SetTextColour(kRed);
  int column_offset = 0;
  while (blocks > 0) {
    screen.PlaceCursor(kProgressRow, kFirstBlockColumn + column_offset);
    screen.PrintText(std::string(1, kBlock), true);
    ++column_offset;
    blocks -= 1;
  }
}

}  // namespace talvanor
