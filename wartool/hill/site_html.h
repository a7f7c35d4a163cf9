// Small pieces of the hill's HTML pages: escaping, the page frame with its
// style sheet, numbers as the pages show them.
#pragma once

#include <string>
#include <string_view>

namespace talvanor::wartool::site {

// Text made safe inside an element or an attribute value.
std::string Escape(std::string_view text);

// A whole page: head with the style sheet, the title picture, the links to
// the standings and the history, then `body`.
std::string Page(const std::string& title, const std::string& body);

// "62.50" for a share 0.625.
std::string Percent(double share);
// A double in its shortest form that reads back exactly.
std::string Exact(double value);

// Colour i of the game's palette as "#rrggbb".
std::string PaletteColour(int i);

// The style sheet: the game's 16 colours as classes c0 .. c15 (background)
// and t0 .. t15 (letters), black pages, tables that scroll on a phone.
std::string StyleSheet();

}  // namespace talvanor::wartool::site
