// The end of a battle: the report (display mode 0), the battle added to the
// records inside both army files, and then results.dat and the end of the
// program (tournament battle) or the battle program started anew with the
// same command line. The rules have ended the battle; this shows and records
// it, and never returns.
#pragma once

#include <cstdint>
#include <string_view>

#include "battle/shell/vostrel.h"

namespace talvanor {

[[noreturn]] void FinishBattle(Vostrel& v, Ending ending);

// Adds `change` to the single at `offset` (wins or losses) inside the army
// file. An army file that is a symbolic link, or that was shorter than an
// army file when the battle began, may fight, but its record is left alone,
// with a notice on standard error: gives false.
bool AddToRecord(Vostrel& v, std::string_view file_name, int64_t offset, float change = 1);

}  // namespace talvanor
