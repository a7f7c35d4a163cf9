// layer_check SOURCE_ROOT [TABLE]: lists every include that breaks the
// layers of the source tree; status 1 when there is one.
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "tools/layer_check/layer_check.h"

int main(int argc, char** argv) {
  using namespace talvanor::layers;
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: layer_check SOURCE_ROOT [TABLE]\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const std::filesystem::path table = argc == 3 ? argv[2] : root / "tools/layer_check/layers.txt";
  std::ifstream in(table);
  if (!in) {
    std::cerr << "layer_check: cannot read " << table.string() << '\n';
    return 2;
  }
  try {
    const auto violations = CheckLayers(root, ReadLayerTable(in));
    for (const auto& violation : violations) std::cerr << Describe(violation) << '\n';
    return violations.empty() ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "layer_check: " << table.string() << ": " << error.what() << '\n';
    return 2;
  }
}
