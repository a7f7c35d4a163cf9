// The files and folders wartool's arguments name, found the way the game finds
// them: as given from the working folder, else (a relative name) in the game
// folder beside wartool, the file's own name without regard to case.
#pragma once

#include <string>

namespace talvanor::wartool {

// The path of the file or folder `named`; throws InputError naming it and
// every place looked at when it is in none.
std::string FindInput(const std::string& named);

// The folder of a benchmark suite; throws InputError when `named` is missing
// or is not a folder, naming the game's own suites.
std::string FindSuite(const std::string& named);

// How to start the battle program from the working folder: "./vostrel" in
// the game folder, else its whole path.
std::string BattleProgram();

}  // namespace talvanor::wartool
