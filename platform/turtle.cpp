#include "platform/turtle.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/ascii.h"
#include "platform/types.h"

namespace talvanor {
namespace {

constexpr int kMaxDigits = 5;
// The pen is held within this range so that moves far off the screen cannot overflow.
constexpr long long kPenLimit = 1 << 24;

[[noreturn]] void IllegalFunctionCall() { throw DosError("Illegal function call"); }

class TurtleReader {
 public:
  explicit TurtleReader(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipBlanks();
    return pos_ >= text_.size();
  }
  char NextCommand() {
    SkipBlanks();
    return AsciiUpper(text_[pos_++]);
  }
  bool NextIs(char c) {
    SkipBlanks();
    return pos_ < text_.size() && text_[pos_] == c;
  }
  bool NextIsSign() { return NextIs('+') || NextIs('-'); }
  void Expect(char c) {
    if (!NextIs(c)) IllegalFunctionCall();
    ++pos_;
  }

  // A number of up to 5 digits with an optional sign; blanks may stand
  // anywhere in it, and a ";" right after it goes with it.
  std::optional<int> Number() {
    SkipBlanks();
    int sign = 1;
    bool has_sign = false;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      sign = text_[pos_++] == '-' ? -1 : 1;
      has_sign = true;
      SkipBlanks();
    }
    int value = 0, digits = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      if (++digits > kMaxDigits) IllegalFunctionCall();
      value = value * 10 + (text_[pos_++] - '0');
      SkipBlanks();
    }
    if (digits == 0) {
      if (has_sign) IllegalFunctionCall();
      return std::nullopt;
    }
    if (pos_ < text_.size() && text_[pos_] == ';') ++pos_;
    return sign * value;
  }
  int RequiredNumber() {
    const auto n = Number();
    if (!n) IllegalFunctionCall();
    return *n;
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  std::string_view text_;
  size_t pos_ = 0;
};

// A straight line with both ends included; pixels off the screen are skipped.
// A line that misses the screen is not walked, and a line stops once it has
// left the screen (it cannot come back onto a rectangle).
void DrawLine(Screen& screen, int x0, int y0, int x1, int y1, int colour) {
  if (std::max(x0, x1) < 0 || std::min(x0, x1) >= Screen::kWidth || std::max(y0, y1) < 0 ||
      std::min(y0, y1) >= screen.height()) {
    return;
  }
  const long long dx = std::llabs((long long)x1 - x0), dy = -std::llabs((long long)y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  long long err = dx + dy;
  bool was_on = false;
  for (;;) {
    const bool on = screen.OnScreen(x0, y0);
    if (was_on && !on) return;
    was_on = on;
    screen.SetPixel(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    const long long e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

// Fills the region around (x, y) reached through horizontal and vertical
// neighbours whose colour is not `border`; runs of a row at a time, with an
// explicit stack so that large regions cannot exhaust the call stack.
void Fill(Screen& screen, int x, int y, int colour, int border) {
  if (!screen.OnScreen(x, y) || screen.Pixel(x, y) == border) return;
  const int w = Screen::kWidth, h = screen.height();
  const uint8_t* pixels = screen.pixels();  // stays valid: the screen never reallocates
  std::vector<uint8_t> done(size_t(w) * h, 0);
  auto open = [&](size_t i) { return !done[i] && pixels[i] != border; };
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    const size_t row = size_t(sy) * w;
    if (!open(row + sx)) continue;
    int left = sx, right = sx;
    while (left > 0 && open(row + left - 1)) --left;
    while (right < w - 1 && open(row + right + 1)) ++right;
    std::fill(done.begin() + row + left, done.begin() + row + right + 1, 1);
    screen.SetRun(sy, left, right, colour);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= h) continue;
      // One seed per run of open pixels on the neighbouring row.
      const size_t next_row = size_t(ny) * w;
      bool previous_open = false;
      for (int px = left; px <= right; ++px) {
        const bool now_open = open(next_row + px);
        if (now_open && !previous_open) stack.push_back({px, ny});
        previous_open = now_open;
      }
    }
  }
}

int Scaled(int n, int scale) { return n * scale / 4; }  // truncated toward zero

}  // namespace

void RunTurtle(Screen& screen, std::string_view commands) {
  TurtleReader in(commands);
  bool no_draw = false;
  auto move_to = [&](long long x, long long y) {
    const int tx = static_cast<int>(std::clamp(x, -kPenLimit, kPenLimit));
    const int ty = static_cast<int>(std::clamp(y, -kPenLimit, kPenLimit));
    if (!no_draw) DrawLine(screen, screen.pen_x(), screen.pen_y(), tx, ty, screen.drawing_colour());
    screen.set_pen(tx, ty);
    no_draw = false;
  };
  auto move_by = [&](int ux, int uy) {
    const int scale = screen.turtle_scale();
    move_to((long long)screen.pen_x() + Scaled(ux, scale), (long long)screen.pen_y() + Scaled(uy, scale));
  };

  while (!in.AtEnd()) {
    const char command = in.NextCommand();
    switch (command) {
      case ';':
        break;
      case 'B':
        no_draw = true;
        break;
      case 'U': case 'D': case 'L': case 'R': case 'E': case 'F': case 'G': case 'H': {
        const int n = in.Number().value_or(1);
        static constexpr std::string_view kMoves = "UDLREFGH";
        static constexpr int kDx[] = {0, 0, -1, 1, 1, 1, -1, -1};
        static constexpr int kDy[] = {-1, 1, 0, 0, -1, 1, 1, -1};
        const size_t k = kMoves.find(command);
        move_by(kDx[k] * n, kDy[k] * n);
        break;
      }
      case 'M': {
        const bool relative = in.NextIsSign();
        const int x = in.RequiredNumber();
        in.Expect(',');
        const int y = in.RequiredNumber();
        if (relative) {
          move_by(x, y);
        } else {
          move_to(x, y);
        }
        break;
      }
      case 'C': {
        const int c = in.RequiredNumber();
        if (c < 0) IllegalFunctionCall();
        screen.set_drawing_colour(std::min(c, 15));
        break;
      }
      case 'S': {
        const int s = in.RequiredNumber();
        if (s < 0 || s > 255) IllegalFunctionCall();
        screen.set_turtle_scale(s);
        break;
      }
      case 'P': {
        const int paint = in.RequiredNumber();
        in.Expect(',');
        const int border = in.RequiredNumber();
        if (paint < 0 || border < 0) IllegalFunctionCall();
        Fill(screen, screen.pen_x(), screen.pen_y(), std::min(paint, 15), std::min(border, 15));
        screen.set_drawing_colour(std::min(paint, 15));
        break;
      }
      default:
        IllegalFunctionCall();
    }
  }
}

}  // namespace talvanor
