// wartool: the army file tool.
#include <iostream>

#include "wartool/outputs/progress_line.h"
#include "wartool/wartool.h"

// The arguments after the program name go to RunWartool, and its return value becomes the
// process's exit status.
int main(int argc, char** argv) {
  return talvanor::wartool::RunWartool({argv + 1, argv + argc}, std::cout, std::cerr,
                                       talvanor::wartool::StandardErrorIsTerminal());
}
