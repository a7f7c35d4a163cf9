/*
 * Encodes a row-major buffer of colour indices as an 8-bit paletted PNG in memory through libpng,
 * and writes such a PNG to a file. EncodePalettedPng points libpng's output at a local string
 * through AppendBytes and turns libpng's longjmp error path into std::runtime_error.
 * WritePalettedPng encodes the whole picture first, so the file is opened only once the bytes
 * exist, and then writes them out.
 */
#include "platform/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <stdexcept>

namespace talvanor {
namespace {

// libpng's write callback: the io pointer is the `bytes` string registered by png_set_write_fn, so
// every chunk libpng produces is appended to it in order.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Output goes to a string in memory, so a flush has nothing to do.
void NoFlush(png_structp) {}

}  // namespace

std::string EncodePalettedPng(const uint8_t* pixels, int width, int height, const std::array<uint32_t, 16>& palette) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("out of memory encoding a picture");
  }
  // libpng reports its errors by longjmp; nothing with a destructor is made
  // between here and the end of the encoding (`bytes` lives outside).
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot encode a picture");
  }
  png_set_write_fn(png, &bytes, &AppendBytes, &NoFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int i = 0; i < 16; ++i) {
    // Splits 0xRRGGBB into bytes; the png_byte cast keeps the low 8 bits of each shift, e.g.
    // 0xAA5500 gives red 0xAA, green 0x55, blue 0x00.
    colours[i].red = static_cast<png_byte>(palette[i] >> 16);
    colours[i].green = static_cast<png_byte>(palette[i] >> 8);
    colours[i].blue = static_cast<png_byte>(palette[i]);
  }
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * width));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

void WritePalettedPng(const std::filesystem::path& path, const uint8_t* pixels, int width,
                      int height, const std::array<uint32_t, 16>& palette) {
  const std::string bytes = EncodePalettedPng(pixels, width, height, palette);
  const std::string name = path.string();
  // Never through a symbolic link, nor creating one's target.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + name);
  size_t written = 0;
  // write may take fewer bytes than asked; the loop goes on from where it stopped, and an error or
  // a zero result ends it early.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const bool closed = ::close(fd) == 0;
  // A short write or a failed close both count as failure.
  if (written < bytes.size() || !closed) throw std::runtime_error("cannot write " + name);
}

}  // namespace talvanor
