#include "wartool/replay/battle_gif.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/screen.h"
#include "tests/wartool/replay/replay_fixtures.h"

namespace talvanor::wartool::testing {
namespace {

struct DecodedGif {
  std::vector<std::vector<uint8_t>> frames;  // each the whole picture as shown
  std::vector<int> delays_cs;
  int width = 0, height = 0;
  std::vector<uint32_t> palette;
};

struct Reader {
  const std::string& bytes;
  size_t at = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* into, int length) {
  auto& reader = *static_cast<Reader*>(gif->UserData);
  const int n = static_cast<int>(std::min<size_t>(length, reader.bytes.size() - reader.at));
  std::memcpy(into, reader.bytes.data() + reader.at, n);
  reader.at += n;
  return n;
}

// Decodes with giflib and lays each frame over the one before, as a viewer does.
DecodedGif Decode(const std::string& bytes) {
  Reader reader{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadBytes, &error);
  EXPECT_NE(gif, nullptr);
  DecodedGif decoded;
  if (!gif) return decoded;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK);
  decoded.width = gif->SWidth;
  decoded.height = gif->SHeight;
  for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
    const GifColorType c = gif->SColorMap->Colors[i];
    decoded.palette.push_back(uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue);
  }
  std::vector<uint8_t> canvas(static_cast<size_t>(decoded.width) * decoded.height, 0);
  for (int f = 0; f < gif->ImageCount; ++f) {
    const SavedImage& image = gif->SavedImages[f];
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) canvas[(d.Top + y) * decoded.width + d.Left + x] = image.RasterBits[y * d.Width + x];
    }
    decoded.frames.push_back(canvas);
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, f, &control);
    decoded.delays_cs.push_back(control.DelayTime);
  }
  DGifCloseFile(gif, &error);
  return decoded;
}

std::vector<uint8_t> FieldOf(const std::vector<uint8_t>& frame) {
  return {frame.begin(), frame.begin() + kFieldPixels * kFieldPixels};
}

// One frame for the start and one per click; the first and the last show the
// field exactly as the battle program draws it at the start and the end.
TEST_F(GameDrawing, GifFramesAreTheClicksAndEndsAreTheGamesField) {
  for (const BattleCase& c : BattleCases()) {
    const BattleFilm film = RecordBattle(c.south, c.north, c.start_state);
    const DecodedGif gif = Decode(EncodeBattleGif(film, GameTiles(), 200));
    ASSERT_EQ(gif.frames.size(), film.clicks.size() + 1) << c.name;
    EXPECT_EQ(gif.width, kFieldPixels);
    EXPECT_EQ(gif.height, kFieldPixels + kGifStatusHeight);
    EXPECT_EQ(gif.palette, std::vector<uint32_t>(kVgaPalette.begin(), kVgaPalette.end()));
    Start(c);
    EXPECT_EQ(FieldOf(gif.frames.front()), Field()) << c.name;
    while (Click()) {
    }
    EXPECT_EQ(FieldOf(gif.frames.back()), Field()) << c.name;
  }
}

TEST(BattleGif, ClickDelayIsSetAndTheEndIsHeld) {
  const BattleCase c = BattleCases().front();
  const BattleFilm film = RecordBattle(c.south, c.north, c.start_state);
  for (int click_ms : {40, 250, 1000}) {
    const DecodedGif gif = Decode(EncodeBattleGif(film, GameTiles(), click_ms));
    ASSERT_GE(gif.delays_cs.size(), 2u);
    EXPECT_EQ(gif.delays_cs.front(), click_ms / 10);
    EXPECT_EQ(gif.delays_cs.back(), kGifEndHoldMs / 10);
  }
}

// Small enough for a chat message, even for a battle to the time limit.
TEST(BattleGif, ABattleFitsInAChatMessage) {
  for (const BattleCase& c : BattleCases()) {
    const BattleFilm film = RecordBattle(c.south, c.north, c.start_state);
    EXPECT_LT(EncodeBattleGif(film, GameTiles(), 250).size(), 1'000'000u) << c.name;
  }
}

}  // namespace
}  // namespace talvanor::wartool::testing
