// The tournament progress bar on text row 18: a scale from 0% to 100% with
// blocks drawn over it, one per text cell from column 15.
#pragma once

#include <string>

namespace talvanor {

class Machine;

inline constexpr int kProgressRow = 18;
inline constexpr int kFirstBlockColumn = 15;
inline constexpr float kWholeTournamentBlocks = 50;
inline constexpr float kFinishedTournamentBlocks = 51;

// The 76-character scale in code page 437: "Progress:   0%", the ruler from
// column 15 to column 65 with "50%" in its middle, then "100% < Done".
std::string ProgressBarLine();

// Blocks for the work done since the start: 50 x (1 - (C - 28) / (S - 28))
// for start size S and current size C of the pending-work list, in 32-bit
// floats. Held to 0-50, so that sizes of 28 bytes or less (where the ratio is
// undefined or overshoots) never divide by zero or draw past the scale.
float ProgressBlocks(float start_size, float current_size);

// Prints the scale in colour 7 and `blocks` blocks over it in colour 4; a
// count with a fraction draws the next whole number of blocks.
void DrawProgressBar(Machine& machine, float blocks);

}  // namespace talvanor
