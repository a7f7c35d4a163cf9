// wartool: the army file tool.
#include <iostream>

#include "wartool/wartool.h"

int main(int argc, char** argv) {
  return talvanor::wartool::RunWartool({argv + 1, argv + argc}, std::cout, std::cerr);
}
