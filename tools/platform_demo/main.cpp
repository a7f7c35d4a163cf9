// The platform demo as a developer's program of its own, kept out of the game:
// it opens the window module of the build beside it and runs the demo.
#include <iostream>
#include <stdexcept>

#include "platform/machine.h"
#include "platform/programs.h"
#include "tools/platform_demo/platform_demo.h"

int main(int argc, char** argv) {
  using namespace talvanor;
  std::unique_ptr<Machine> machine;
  try {
    machine = Machine::FromEnvironment();
  } catch (const std::invalid_argument& error) {
    std::cerr << "platform_demo: " << error.what() << '\n';
    return 2;
  }
  machine->programs.Register("platdemo", PlatformDemoMain);
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  try {
    return RunGame(*machine, "platdemo", MakeCommandTail(tail));
  } catch (const std::exception& error) {
    std::cerr << "platform_demo: " << error.what() << '\n';
    return 2;
  }
}
