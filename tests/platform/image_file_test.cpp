/*
 * Checks the image file format both ways: EncodeImageFile writes a seven-byte header, led by 0xFD
 * and holding the count of data bytes, then the words low byte first. LoadImageFile reads such a
 * file through DosFiles and FileCache into a caller's word buffer. The tests cover a screen image
 * surviving save, load and put, short data, refused files, and a huge file whose tail must not be
 * read.
 */
#include "platform/image_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen.h"
#include "tests/support/test_support.h"

namespace talvanor {
namespace {

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

class ImageFileTest : public ::testing::Test {
 protected:
  std::string ErrorOf(const std::string& name, std::span<uint16_t> buffer) {
    try {
      LoadImageFile(files, cache, name, buffer);
    } catch (const DosError& e) {
      return e.what();
    }
    return "";
  }
  testing::ScratchDir dir;
  // Needs dir to be built first, and members are constructed in declaration order.
  DosFiles files{dir.path()};
  FileCache cache;
};

TEST_F(ImageFileTest, EncodesTheHeaderAndLittleEndianWords) {
  const std::vector<uint16_t> words = {0x0008, 0x0002, 0xA1B2};
  // Three words give six data bytes, so the count field reads 6, 0, and 0xA1B2 is stored as B2 A1.
  EXPECT_EQ(EncodeImageFile(words),
            (std::vector<uint8_t>{0xFD, 0, 0, 0, 0, 6, 0, 0x08, 0x00, 0x02, 0x00, 0xB2, 0xA1}));
}

TEST_F(ImageFileTest, LoadedImagePutsTheSamePixels) {
  Screen screen;
  screen.SetScreen(ScreenMode::kMain);
  for (int x = 0; x < 9; ++x) screen.DrawBox(At(x, 0), At(x, 8), (x * 7) % 16, true);
  std::vector<uint16_t> image(Screen::ImageWords(9, 9));
  screen.GetImage(At(0, 0), At(8, 8), image);
  dir.Write("grf007.grf", Bytes(EncodeImageFile(image)));

  // Larger than the image, and the name differs in case from the file written above.
  std::vector<uint16_t> sprite(120, 0);
  LoadImageFile(files, cache, "GRF007.GRF", sprite);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), sprite.begin()));
  screen.PutImage(At(100, 100), sprite, PutAction::kCopy);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(screen.Pixel(100 + x, 108), (x * 7) % 16);
}

TEST_F(ImageFileTest, ShortDataLeavesTheRestOfTheBuffer) {
  // Announces 3 data bytes, so the second word gets only its low byte and keeps 0xEE above it.
  dir.Write("a.grf", std::string("\xFD\x00\x90\x00\x00\x03\x00\x11\x22\x33", 10));
  std::vector<uint16_t> buffer(4, 0xEEEE);
  LoadImageFile(files, cache, "a.grf", buffer);
  EXPECT_EQ(buffer, (std::vector<uint16_t>{0x2211, 0xEE33, 0xEEEE, 0xEEEE}));
}

TEST_F(ImageFileTest, RefusesBadFilesWithoutTouchingTheBuffer) {
  // kind has the wrong lead byte, short announces 8 bytes but holds 2, header ends inside the
  // header, and big announces 10 bytes for an 8-byte buffer.
  dir.Write("kind.grf", std::string("\xFE\0\0\0\0\x02\0\x01\x02", 9));
  dir.Write("short.grf", std::string("\xFD\0\0\0\0\x08\0\x01\x02", 9));
  dir.Write("header.grf", std::string("\xFD\0\0", 3));
  dir.Write("big.grf", std::string("\xFD\0\0\0\0\x0A\0", 7) + std::string(10, '\x55'));
  std::vector<uint16_t> buffer(4, 0xEEEE);
  for (const char* name : {"kind.grf", "short.grf", "header.grf", "big.grf"}) {
    EXPECT_EQ(ErrorOf(name, buffer), "Bad file mode") << name;
  }
  EXPECT_EQ(buffer, std::vector<uint16_t>(4, 0xEEEE));
  EXPECT_EQ(ErrorOf("missing.grf", buffer), "File not found");
}

// Whatever follows the announced bytes is never read, however large the file.
TEST_F(ImageFileTest, AHugeFileCostsOnlyItsHeaderAndImage) {
  dir.WriteSparse("grf001.grf", std::string("\xFD\0\0\0\0\x04\0\x11\x22\x33\x44", 11), int64_t{1} << 28);
  std::vector<uint16_t> buffer(4, 0xEEEE);
  const int64_t before = testing::BytesReadSoFar();
  LoadImageFile(files, cache, "GRF001.GRF", buffer);
  EXPECT_LT(testing::BytesReadSoFar() - before, 1 << 20);
  EXPECT_EQ(buffer, (std::vector<uint16_t>{0x2211, 0x4433, 0xEEEE, 0xEEEE}));
}

}  // namespace
}  // namespace talvanor
