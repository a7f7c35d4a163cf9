// Memory-image files (.grf) as a sprite and as a quarter picture: loaded into
// buffers of the game's sizes and put on the screen where the game puts them.
#include "fuzz/fuzz_support.h"
#include "platform/image_file.h"
#include "screenkit/pictures.h"

using namespace talvanor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static DosFiles files(fuzz::ScratchPath());
  static Screen screen;
  fuzz::WriteFile(files.directory(), "grf001.grf", fuzz::AsText(data, size));
  FileCache cache;  // fresh for each input: a rewrite may keep the size and time
  SpriteImage sprite{};
  fuzz::AsProgram([&] {
    LoadImageFile(files, cache, "grf001.grf", sprite);
    screen.PutImage(At(110, 35), sprite, PutAction::kXor);
  });
  std::vector<uint16_t> quarter(kQuadrantWords);
  fuzz::AsProgram([&] {
    LoadImageFile(files, cache, "GRF001.GRF", quarter);
    screen.PutImage(At(320, 240), quarter, PutAction::kCopy);
  });
  return 0;
}
