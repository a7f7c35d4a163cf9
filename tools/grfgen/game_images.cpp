/*
 * Builds every game image in memory and writes each one as an encoded .grf file. Each sprite and
 * each full-screen picture is drawn with a Painter on one shared Screen, then cut out into an
 * image buffer with GetImage. WriteGameImages encodes every buffer and writes it under its file
 * name.
 */
#include "tools/grfgen/game_images.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "platform/image_file.h"
#include "platform/screen.h"
#include "tools/grfgen/screen_art.h"
#include "tools/grfgen/sprite_art.h"

namespace talvanor::grfgen {
namespace {

std::vector<uint16_t> Cut(Screen& screen, int x0, int y0, int x1, int y1) {
  // The corners are inclusive, so the width is x1 - x0 + 1, and the buffer is sized by ImageWords
  // before GetImage fills it.
  std::vector<uint16_t> words(Screen::ImageWords(x1 - x0 + 1, y1 - y0 + 1));
  screen.GetImage(At(x0, y0), At(x1, y1), words);
  return words;
}

}  // namespace

std::vector<ImageFile> MakeGameImages() {
  std::vector<ImageFile> files;
  Screen screen;
  Painter painter(screen);
  for (int number : SpriteNumbers()) {
    // The same screen corner holds every sprite, so it is blanked first. Otherwise dots the new
    // sprite leaves untouched would keep the previous sprite's colours.
    painter.Fill(0, 0, kSpriteSize - 1, kSpriteSize - 1, kBlack);
    DrawSprite(painter, 0, 0, number);
    char name[16];
    std::snprintf(name, sizeof name, "grf%03d.grf", number);
    files.push_back({name, Cut(screen, 0, 0, kSpriteSize - 1, kSpriteSize - 1)});
  }
  // The quarters are put at (1, 1), (320, 1), (1, 240) and (320, 240), each
  // 320 x 240: they share column 320 and row 240, and leave row 0 and column 0.
  struct Quarter {
    const char* ending;
    int x, y;
  };
  constexpr Quarter kQuarters[] = {{"01", 1, 1}, {"02", 320, 1}, {"03", 1, 240}, {"04", 320, 240}};
  for (const FullPicture& picture : FullPictures()) {
    screen.ClearScreen();
    picture.draw(painter);
    for (const Quarter& q : kQuarters) {
      files.push_back({picture.stem + q.ending + ".grf", Cut(screen, q.x, q.y, q.x + 319, q.y + 239)});
    }
  }
  return files;
}

void WriteGameImages(const std::filesystem::path& directory) {
  std::filesystem::create_directories(directory);
  for (const ImageFile& image : MakeGameImages()) {
    const auto bytes = EncodeImageFile(image.words);
    std::ofstream out(directory / image.name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write shows up when the stream is flushed. The exception reaches main,
    // which prints it and exits with 1.
    if (!out.flush()) throw std::runtime_error("cannot write " + (directory / image.name).string());
  }
}

}  // namespace talvanor::grfgen
