/*
 * Turns a recorded battle film into the bytes of a looping animated GIF held in memory.
 * EncodeBattleGif walks the film click by click, applying each click's looks to a FieldPicture.
 * Frame draws the field, with a strip of counts beneath it, into one row-major buffer of colour
 * indices. GifWriter writes the screen description with the 16-colour game palette and the loop
 * extension when it is built, then writes one frame per Put, and has to be finished with Close.
 * After the first full frame, only the rectangle that differs from the frame before is written,
 * and each frame stays on screen under the next.
 */
#include "wartool/replay/battle_gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/number_format.h"
#include "platform/screen.h"
#include "wartool/outputs/picture_canvas.h"

namespace talvanor::wartool {
namespace {

// Every buffer here is the field with the status strip stacked under it, so it is kWidth indices
// wide and kHeight rows, row-major.
constexpr int kWidth = kFieldPixels;
constexpr int kHeight = kFieldPixels + kGifStatusHeight;

// giflib's output callback. The std::string given to EGifOpen arrives as UserData, and each block
// of encoded bytes is appended to it. Returning the full length tells giflib that the write
// succeeded.
int AppendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

// Any giflib status other than GIF_OK stops the whole encoding with an exception, and the
// GifWriter destructor then closes the half-written file.
void Check(int status, const char* what) {
  if (status != GIF_OK) throw std::runtime_error(std::string("GIF encoder failed: ") + what);
}

// The picture of one moment: the field, then the counts on black.
std::vector<uint8_t> Frame(const FieldTiles& tiles, const FieldPicture& field, const std::string& line,
                           Canvas& strip) {
  // DrawField gives kFieldPixels rows of kWidth indices. The strip has the same width, so
  // appending its pixels adds kGifStatusHeight rows beneath. One strip canvas serves every frame,
  // so it is blanked to black before each line is written.
  std::vector<uint8_t> pixels = DrawField(tiles, field.looks);
  strip.Box(0, 0, strip.width(), strip.height(), kBlack);
  strip.Text(4, 3, kWhite, kBlack, line);
  pixels.insert(pixels.end(), strip.pixels().begin(), strip.pixels().end());
  return pixels;
}

// The counts in the game's lettering, which has no colon; the ending on the last frame.
std::string StripLine(float click_counter, float north_score, float south_score, const Ending* ending) {
  std::string line = "CLICK " + CompactNumber(click_counter) + "  N " + CompactNumber(north_score) + "  S " +
                     CompactNumber(south_score);
  // Only the last frame gets an ending, since EncodeBattleGif passes null for all the others.
  if (!ending) return line;
  switch (*ending) {
    case Ending::kNorth: return line + "   NORTH WINS";
    case Ending::kSouth: return line + "   SOUTH WINS";
    case Ending::kTimeNorth: return line + "   NORTH WINS ON POINTS";
    case Ending::kTimeSouth: return line + "   SOUTH WINS ON POINTS";
    case Ending::kDraw: return line + "   DRAW";
  }
  // An ending value outside the listed cases leaves the counts alone.
  return line;
}

struct Rect {
  int left = 0, top = 0, width = 1, height = 1;
};

// The smallest rectangle holding every pixel that differs (one pixel when none does).
Rect ChangedRect(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  // The bounds start inverted, so the first differing pixel sets all four of them; right stays -1
  // when nothing differs.
  int left = kWidth, top = kHeight, right = -1, bottom = -1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (before[y * kWidth + x] == after[y * kWidth + x]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // A click that changes nothing on screen still gets a frame so that its delay keeps the timing.
  // The frame rewrites the top-left pixel with its unchanged colour.
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

class GifWriter {
 public:
  explicit GifWriter(std::string& bytes) {
    int error = 0;
    gif_ = EGifOpen(&bytes, AppendBytes, &error);
    if (!gif_) throw std::runtime_error("GIF encoder failed to start");
    // kVgaPalette entries hold red, green and blue in the top, middle and low bytes. Each cast
    // keeps the low byte of its shift.
    GifColorType colours[16];
    for (int i = 0; i < 16; ++i) {
      colours[i] = {static_cast<GifByteType>(kVgaPalette[i] >> 16), static_cast<GifByteType>(kVgaPalette[i] >> 8),
                    static_cast<GifByteType>(kVgaPalette[i])};
    }
    ColorMapObject* map = GifMakeMapObject(16, colours);
    // This is a 16-colour global map with 4 bits of colour resolution and background index 0. The
    // map is freed before the status is checked, so it is freed on failure too.
    const int status = EGifPutScreenDesc(gif_, kWidth, kHeight, 4, 0, map);
    GifFreeMapObject(map);
    Check(status, "screen");
    // Selects GIF89a, which is needed for the application extension below and for the graphics
    // control extension written in Put.
    EGifSetGifVersion(gif_, true);
    // Loops for ever.
    static const GifByteType kNetscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoop[] = {1, 0, 0};
    Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE), "loop");
    Check(EGifPutExtensionBlock(gif_, sizeof kNetscape, kNetscape), "loop");
    Check(EGifPutExtensionBlock(gif_, sizeof kLoop, kLoop), "loop");
    Check(EGifPutExtensionTrailer(gif_), "loop");
  }
  // gif_ is still set here only when encoding stopped early, for example after a Check threw;
  // Close clears it.
  ~GifWriter() {
    if (gif_) EGifCloseFile(gif_, nullptr);
  }

  // Each frame gets its own graphics control extension just before its image. DISPOSE_DO_NOT
  // leaves the frame on screen, so the next frame's rectangle draws over it. The delay is in
  // hundredths of a second, rounded to nearest, at least 1: 250 ms gives 25, 3000 ms gives 300 and
  // 4 ms gives 1.
  void Put(const std::vector<uint8_t>& pixels, Rect r, int delay_ms) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = std::max(1, (delay_ms + 5) / 10);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension), "frame timing");
    // There is no local colour map and no interlacing, so every frame uses the global palette.
    // Each row of the rectangle is copied out of the full-size buffer starting at r.left.
    Check(EGifPutImageDesc(gif_, r.left, r.top, r.width, r.height, false, nullptr), "frame");
    std::vector<GifPixelType> line(r.width);
    for (int y = r.top; y < r.top + r.height; ++y) {
      std::copy_n(&pixels[y * kWidth + r.left], r.width, line.begin());
      Check(EGifPutLine(gif_, line.data(), r.width), "frame line");
    }
  }

  // gif_ is cleared before closing, so the destructor does not close the file again if this
  // throws.
  void Close() {
    int error = 0;
    GifFileType* gif = gif_;
    gif_ = nullptr;
    if (EGifCloseFile(gif, &error) != GIF_OK) throw std::runtime_error("GIF encoder failed to finish");
  }

 private:
  GifFileType* gif_ = nullptr;
};

}  // namespace

// The first frame is the whole picture at click 0. Each later frame covers only what changed since
// the frame shown before it. Only looks are applied to field, because the pixels depend on the
// looks and not on the codes.
std::string EncodeBattleGif(const BattleFilm& film, const FieldTiles& tiles, int click_ms) {
  std::string bytes;
  GifWriter writer(bytes);
  Canvas strip(kWidth, kGifStatusHeight);
  FieldPicture field = FieldAfter(film, 0);
  std::vector<uint8_t> shown = Frame(tiles, field, StripLine(0, 0, 0, nullptr), strip);
  // The frame numbered film.clicks.size() is the last one and holds for kGifEndHoldMs. With no
  // clicks at all, the start frame itself is the last and holds.
  const auto delay = [&](size_t frame) { return frame == film.clicks.size() ? kGifEndHoldMs : click_ms; };
  writer.Put(shown, {0, 0, kWidth, kHeight}, delay(0));
  for (size_t c = 0; c < film.clicks.size(); ++c) {
    const ClickFrame& click = film.clicks[c];
    for (const CellChange& change : click.changes) field.looks[change.cell] = change.look;
    // Only the click the battle ended in gets the ending in its strip.
    const bool last = c + 1 == film.clicks.size();
    std::vector<uint8_t> next = Frame(
        tiles, field,
        StripLine(click.click_counter, click.north_score, click.south_score, last ? &film.outcome.ending : nullptr),
        strip);
    writer.Put(next, ChangedRect(shown, next), delay(c + 1));
    shown = std::move(next);
  }
  writer.Close();
  return bytes;
}

}  // namespace talvanor::wartool
