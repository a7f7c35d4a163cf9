// grfgen: draws the game's pictures and writes them as .grf image files.
//   grfgen GAME_DIR                  write the 58 image files into GAME_DIR
//   grfgen --docs GAME_DIR OUT_DIR   compose the documentation screenshots
#include <exception>
#include <iostream>
#include <string>

#include "tools/grfgen/docs.h"
#include "tools/grfgen/game_images.h"

int main(int argc, char** argv) {
  try {
    if (argc == 2) {
      talvanor::grfgen::WriteGameImages(argv[1]);
      return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--docs") {
      talvanor::grfgen::WriteDocScreenshots(argv[2], argv[3]);
      return 0;
    }
    std::cerr << "usage: grfgen GAME_DIR\n       grfgen --docs GAME_DIR OUT_DIR\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "grfgen: " << e.what() << "\n";
    return 1;
  }
}
