#include "screenkit/lettering.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/ascii.h"
#include "platform/number_format.h"
#include "platform/turtle.h"

namespace talvanor {
namespace {

// The turtle string of a caption character, drawn from the cell's top-left
// corner at scale 4; nullptr for a character without a glyph (plain box).
// '/', '%' and '&' share the glyphs of 1, 2 and 3 (NOT-BUGS.md).
const char* GlyphOf(char c) {
  switch (c) {
    case 'A': return "bd10 u10 r5 d5 l5 r5 d5 u10";
    case 'B': return "r3 d5 l3 r5 d5 l5 U10 br5";
    case 'C': return "br5 l5 d10 r5 bu10";
    case 'D': return "r3 f3 d4 g3 l3 u10 br5";
    case 'E': return "r5 l5 d5 r3 l3 d5 r5 bu10";
    case 'F': return "r5 l5 d5 r3 l3 d5 br5 bu10";
    case 'G': return "br5 l5 d10 r5 u5 l3 br3 bu5";
    case 'H': return "d10 u5 r5 u5 d10 bu10";
    case 'I': return "br1 r4 l2 d10 r2 l4 br8 bu10";
    case 'J': return "bd7 d3 r5 u10";
    case 'K': return "d10 u5 e5 g5 r5 d5 bu10";
    case 'L': return "d10 r5 bu10";
    case 'M': return "d10 u10 r2 d3 u3 r3 d10 bu10";
    case 'N': return "d10 u10 f5 d5 u10";
    case 'O': return "d10 r5 u10 l5 r5";
    case 'P': return "d10 u5 r5 u5 l5 r5";
    case 'Q': return "d10 r5 h2 f4 h2 u10 l5 r5";
    case 'R': return "d10 u10 r5 d5 l5 f5 bu10";
    case 'S': return "r5 l5 d5 r5 d5 l5 br5 bu10";
    case 'T': return "r5 l3 d10 br3 bu10";
    case 'U': return "d10 r5 u10";
    case 'V': return "d8 f2 e3 u7";
    case 'W': return "d10 r3 u3 d3 r2 u10";
    case 'X': return "d2 f5 d3 bl5 u3 e5 u2";
    case 'Y': return "d5 r3 d5 u5 r2 u5";
    case 'Z': return "r5 d2 g5 d3 r5 bu10";
    case '1': case '/': return "br2 r2 d10 l2 r4 br4 bu10";
    case '2': case '%': return "r5 d5 l5 d5 r5 bu10";
    case '3': case '&': return "r5 d5 l5 r5 d5 l5 br5 bu10";
    case '4': return "d5 r5 u5 d10 bu10";
    case '5': return "br5 l5 d5 r5 d5 l5 u2 br5 bu8";
    case '6': return "br5 l5 d10 r5 u5 l5 br5 bu5";
    case '7': return "r5 d10 bu10";
    case '8': return "r5 d10 l5 u10 bd5 r5 bu5";
    case '9': return "bd5 br5 l5 u5 r5 d10 l5 br5 bu10";
    case '0': return "d10 r5 u10 l5 br5";
    case '-': return "bd5 r5 bu5";
    case '_': return "bd10 r5 bu10";
    case '.': return "bd10 br2 r1 br2 bu10";
    case '\'': return "br3 g3 br5 bu3";
    case '#': return "bd5 r5 h2 bd4 e2 bu5";
    default: return nullptr;
  }
}

// The counters' digits: each sets colour 14 and scale 6 itself (8 x 8 pixels).
constexpr std::array<const char*, 10> kDigits = {
    "c14 s6 r5 d5 l5 u5",          "c14 s6 br3 d5",
    "c14 s6 r5 d3 l5 d2 r5",       "c14 s6 r5 d2 l3 r3 d3 l5",
    "c14 s6 d3 r5 u3 d5",          "c14 s6 r5 l5 d2 r5 d3 l5",
    "c14 s6 r5 l5 d2 r5 d3 l5 u3", "c14 s6 r5 d5",
    "c14 s6 r5 d2 l5 u2 d5 r5 u3", "c14 s6 r5 d5 l5 r5 u2 l5 u3",
};

// "bm" and the pen target in the printed number form (sign blanks included).
std::string MoveTo(float x, float y) { return "bm" + FormatNumber(x) + "," + FormatNumber(y); }

}  // namespace

void DrawText(Machine& m, float& x, float y, float letter_colour, float box_colour, std::string_view text,
              float sound_flag) {
  Screen& s = m.screen;
  const std::string box = FormatNumber(box_colour);
  const std::string letter = FormatNumber(letter_colour);
  RunTurtle(s, "s4");
  for (char raw : text) {
    const char c = AsciiUpper(raw);
    RunTurtle(s, MoveTo(x, y));
    RunTurtle(s, "c" + box);
    // A frame one pixel around the 6 x 11 glyph cell, filled: the cell's solid box.
    RunTurtle(s, "bl1 bu1 d12 r7 u12 l7 bd2 br2 p" + box + "," + box);
    RunTurtle(s, "bl1 bu1");
    RunTurtle(s, "c" + letter);
    if (c == ' ') {
      s.DrawBox(At(x, y), At(x + 5, y + 10), RoundCoordinate(box_colour), true);
      RunTurtle(s, "br5 bu10");
    } else if (const char* glyph = GlyphOf(c)) {
      RunTurtle(s, glyph);
    }
    x += 8;
  }
  RunTurtle(s, "s4");
  if (sound_flag == 1) {
    m.PlayTone(1000, 1);
    m.PlayTone(37, 1);
  }
}

void DrawNumber(Machine& m, float value, float& x, float y) {
  std::string text = FormatNumber(value);
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  for (char c : text) {
    // A minus sign, a point or an exponent letter is drawn as a 0.
    const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : 0;
    m.screen.DrawBox(At(x - 2, y - 2), At(x + 9, y + 8), kBlack, true);
    RunTurtle(m.screen, MoveTo(x, y) + kDigits[d]);
    x += 10;
  }
}

}  // namespace talvanor
