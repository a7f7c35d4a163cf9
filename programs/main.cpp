// The game executable: one process holding every program of the game. The
// name it is started by (vostrel, drelmoot, ...) chooses the program; the
// arguments make its command tail.
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "platform/machine.h"
#include "platform/programs.h"
#include "battle/shell/vostrel.h"
#include "designer/design_main.h"
#include "guide/doc_main.h"
#include "tournament/quorn/quorn.h"
#include "tournament/drelmoot.h"

namespace talvanor {

// Every program of the game, by the name it is started with.
void RegisterGamePrograms(ProgramRegistry& registry) {
  registry.Register("vostrel", VostrelMain);
  registry.Register("drelmoot", DrelmootMain);
  registry.Register("quorn", QuornMain);
  registry.Register("design", DesignMain);
  registry.Register("doc", DocMain);
}

}  // namespace talvanor

int main(int argc, char** argv) {
  using namespace talvanor;
  std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "talvanor";
  int first_argument = 1;

  std::unique_ptr<Machine> machine;
  try {
    machine = Machine::FromEnvironment();
  } catch (const std::invalid_argument& error) {
    std::cerr << "talvanor: " << error.what() << '\n';
    return 2;
  }
  RegisterGamePrograms(machine->programs);

  // "talvanor PROGRAM ARGS..." runs PROGRAM, for starting one without its link.
  if (!machine->programs.Find(name) && argc > 1) {
    name = argv[1];
    first_argument = 2;
  }
  if (!machine->programs.Find(name)) {
    std::cerr << "talvanor: no program named \"" << name
              << "\"; start the game as vostrel or drelmoot\n";
    return 2;
  }
  std::string raw;
  for (int i = first_argument; i < argc; ++i) {
    if (i > first_argument) raw += ' ';
    raw += argv[i];
  }
  try {
    return RunGame(*machine, name, MakeCommandTail(raw));
  } catch (const std::exception& error) {
    std::cerr << "talvanor: " << error.what() << '\n';
    return 2;
  }
}
