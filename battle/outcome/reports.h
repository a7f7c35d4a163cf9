// The three battle endings. Each shows the report (display mode 0), adds the
// battle to the records inside both army files, and then writes results.dat
// and ends the program (tournament battle) or starts the battle program anew
// with the same command line. None of them returns.
#pragma once

#include <cstdint>
#include <string_view>

#include "battle/shell/vostrel.h"

namespace talvanor {

[[noreturn]] void ReportTimeLimit(Vostrel& v);
[[noreturn]] void ReportSouthVictory(Vostrel& v);
[[noreturn]] void ReportNorthVictory(Vostrel& v);

// Adds 1 to the single at `offset` (wins or losses) inside the army file.
void AddToRecord(Vostrel& v, std::string_view file_name, int64_t offset);

}  // namespace talvanor
