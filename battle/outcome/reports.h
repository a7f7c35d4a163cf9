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

// Adds 1 to the single at `offset` (wins or losses) inside the army file.
void AddToRecord(Vostrel& v, std::string_view file_name, int64_t offset);

}  // namespace talvanor
