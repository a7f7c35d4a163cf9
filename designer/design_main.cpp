#include "designer/design_main.h"

#include <memory>

#include "designer/designer.h"

namespace talvanor {

void DesignMain(Machine& m) {
  m.screen.SetScreen(ScreenMode::kMain);
  // The designer stays usable without the picture files: pieces are then
  // drawn as coloured squares.
  auto sprites = std::make_unique<Sprites>();
  try {
    LoadSprites(m, *sprites);
  } catch (const DosError&) {
    sprites.reset();
  }
  Designer designer(m, sprites.get());
  designer.TakeCommandLine();
  designer.Run();
}

}  // namespace talvanor
