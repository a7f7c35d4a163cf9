/*
 * Builds the small pieces of the hill's HTML pages: HTML escaping, the page frame, number formats
 * and a style sheet in the game's 16-colour palette. Page puts only its title through Escape and
 * inserts the body as it stands, so callers escape their own text first. The frame links to
 * style.css, which is what StyleSheet produces. StyleSheet takes every colour from PaletteColour,
 * so the pages use the same colours as the game's screens.
 */
#include "wartool/hill/site_html.h"

#include <charconv>
#include <cstdio>

#include "platform/screen.h"
#include "wartool/outputs/fixed_text.h"

namespace talvanor::wartool::site {

// Replaces, one byte at a time, the five characters that are special in element text and quoted
// attributes; every other byte, including multi-byte UTF-8, passes through unchanged. For example
// a<b & "c" becomes a&lt;b &amp; &quot;c&quot;.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// The body must already be HTML. The links are relative (index.html, history.html, style.css,
// pictures/title.png), so a page works only when it sits in the same folder as these files.
std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>" + Escape(title) + "</title>\n<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n<body>\n"
         "<header><a href=\"index.html\"><img class=\"title\" src=\"pictures/title.png\" alt=\"TALVANOR HILL\" "
         "width=\"120\" height=\"13\"></a>\n"
         "<nav><a href=\"index.html\">STANDINGS</a> <a href=\"history.html\">HISTORY</a></nav></header>\n<main>\n" +
         body + "</main>\n</body>\n</html>\n";
}

// Two decimals and no percent sign, unlike the odds command's version: 0.625 gives "62.50".
std::string Percent(double share) { return Fixed("%.2f", 100 * share); }

// std::to_chars with no format gives the shortest text that parses back to the same double, and 32
// characters are enough for any double.
std::string Exact(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string PaletteColour(int i) {
  char text[16];
  // Only the low 24 bits are kept, so any upper byte is dropped; %06x pads with zeros, so 0x0000aa
  // gives "#0000aa". i must be a valid index into kVgaPalette.
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(kVgaPalette[i] & 0xffffff));
  return text;
}

std::string StyleSheet() {
  std::string css;
  // Two classes for each colour: i = 1 gives ".c1{background:…}.t1{color:…}" on one line.
  for (int i = 0; i < 16; ++i) {
    const std::string n = std::to_string(i);
    css += ".c" + n + "{background:" + PaletteColour(i) + "}.t" + n + "{color:" + PaletteColour(i) + "}\n";
  }
  // A short local name, used only to keep the long concatenation below readable.
  const auto colour = PaletteColour;
  // Black ground, light grey letters, yellow heads, light cyan links: the
  // game's screens.
  css += "body{background:#000;color:" + colour(kLightGrey) +
         ";font:15px/1.4 \"DejaVu Sans Mono\",\"Courier New\",monospace;margin:0 auto;padding:8px;max-width:1100px}\n"
         "header{display:flex;flex-wrap:wrap;align-items:center;gap:12px;margin-bottom:8px}\n"
         "img.title{image-rendering:pixelated;width:360px;max-width:100%;height:auto}\n"
         "nav a{margin-right:12px}\n"
         "a{color:" + colour(kLightCyan) + "}\n"
         "h1,h2{color:" + colour(kYellow) + ";font-size:1.1em;text-transform:uppercase;margin:1.2em 0 .4em}\n"
         "h1{background:" + colour(kBlue) + ";display:inline-block;padding:0 .5em}\n"
         ".note{color:" + colour(kDarkGrey) + "}\n"
         ".scroll{overflow-x:auto;max-width:100%}\n"
         "table{border-collapse:collapse;margin:.4em 0}\n"
         "th{color:" + colour(kYellow) + ";text-align:left;font-weight:normal;padding:2px 8px 2px 0;white-space:nowrap}\n"
         "td{padding:2px 8px 2px 0;white-space:nowrap}\n"
         "td.num{text-align:right}\n"
         ".bar{display:inline-block;height:.8em;background:" + colour(kLightGreen) + ";vertical-align:middle;margin-right:6px}\n"
         ".barbox{display:inline-block;width:100px;margin-right:6px;background:" + colour(kDarkGrey) + "}\n"
         "table.matrix td,table.matrix th{padding:0;text-align:center;min-width:2.2em;height:1.8em}\n"
         "table.matrix th.row{text-align:left;padding-right:6px}\n"
         "table.matrix th.rank{text-align:right;padding-right:6px;min-width:0}\n"
         "table.matrix td a{display:block;color:inherit;text-decoration:none;line-height:1.8em}\n"
         "table.matrix td.self{background:" + colour(kDarkGrey) + "}\n"
         "img.layout{image-rendering:pixelated;width:816px;max-width:100%;height:auto}\n"
         "svg{max-width:100%;height:auto;background:#000}\n"
         "code{color:" + colour(kWhite) + ";white-space:pre-wrap;word-break:break-all}\n"
         // A phone: smaller letters and bars, so that more of a table shows.
         "@media (max-width:600px){body{font-size:13px}.barbox{width:50px}}\n";
  return css;
}

}  // namespace talvanor::wartool::site
