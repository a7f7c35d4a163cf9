/*
 * Converts army files to and from an editable text layout. FormatLayout writes the legend, the
 * author, wins and losses, twenty rows of forty cell characters and a cell line for each code no
 * character shows. ParseLayout reads that form back, checking every line and filling '?' cells
 * from their cell lines once the whole grid is read. FloatText and the name escapes keep a layout
 * read back equal to the army it came from.
 */
#include "wartool/armies/army_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/ascii.h"

namespace talvanor::wartool {

namespace {

// What a kind does, in the legend's words.
std::string KindRole(const PieceKind& kind) {
  // Parts follow in a fixed order, each after a comma, as in the example line above MakeLegend.
  std::string role = "kind " + std::to_string(kind.code);
  auto add = [&role](const std::string& part) { role += ", " + part; };
  if (kind.code == kMineKind || kind.code == kBarrierKind) add("never moves");
  if (kind.code == kKeyPieceKind) add("the key piece (exactly one per army)");
  if (kind.range > 0) add("fires " + std::to_string(kind.range));
  if (kind.homing) add("homes in");
  if (kind.self_destroying) add("blows itself up");
  if (kind.clears_mines && kind.clears_barriers) {
    add("takes mines and barriers");
  } else if (kind.clears_mines) {
    add("takes mines");
  } else if (kind.clears_barriers) {
    add("takes barriers");
  }
  return role;
}

// One kind to a line, under the game's name for it: "1  SNIPER     kind 1, fires 10".
std::string MakeLegend() {
  std::string legend =
      "# Talvanor army layout. 20 rows of 40 cells in the army's own frame: the\n"
      "# home row (the army's own edge of the battlefield) first, the front row\n"
      "# (next to the enemy) last. One character per cell:\n"
      "#   .  empty\n";
  for (int k = 1; k <= kPieceKinds; ++k) {
    const PieceKind& kind = PieceKindOf(k);
    std::string name(kind.name);
    // resize pads a short name with blanks to 11 characters and cuts a longer one, keeping the
    // role column aligned.
    name.resize(11, ' ');
    legend += "#   " + std::string(1, CellChar(static_cast<float>(k))) + "  " + name + KindRole(kind) + "\n";
  }
  return legend +
         "#   ?  any other code, given on a line \"cell ROW COLUMN CODE\"\n"
         "# Other lines: \"author: NAME\" (up to 21 characters, \\xHH for odd bytes),\n"
         "# \"wins: N\" and \"losses: N\" (0 when left out); lines starting with # are comments.\n";
}

}  // namespace

const std::string& LayoutLegend() {
  // Built on the first call and kept; FormatLayout puts it at the head of every layout, and
  // ParseLayout skips its # lines.
  static const std::string legend = MakeLegend();
  return legend;
}

namespace {

// The code of a cell character, in either case, or -1 when the character is
// no cell.
int CodeOfChar(char c) {
  if (c == '.') return 0;
  // Lowercased first, so 'C' and 'c' give the same kind; '?' and any other character give -1,
  // which is why ParseLayout checks '?' on its own.
  const int kind = KindOfCellChar(AsciiLower(c));
  return kind != 0 ? kind : -1;
}

bool ParseFloat(std::string_view text, float& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return false;
  const std::string s(text);
  char* end = nullptr;
  value = std::strtof(s.c_str(), &end);
  // Only blanks are trimmed: " 12 " gives 12, but 12x fails, after value has already been written.
  return end == s.c_str() + s.size();
}

// A float in its shortest exact decimal form ("12", "0.5", "-3").
std::string FloatText(float value) {
  char buf[32];
  // to_chars without a precision gives the shortest text that reads back as the same float,
  // keeping a layout's numbers exact.
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

std::string EscapeName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    // Control bytes, bytes from 0x7F up and the backslash itself become \xHH, so UnescapeName can
    // tell an escape from a plain backslash.
    if (c < 0x20 || c >= 0x7f || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string UnescapeName(std::string_view text, int line) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i).starts_with("\\x")) {
      unsigned value = 0;
      const auto hex = text.substr(i + 2, 2);
      const auto result = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
      // Exactly two hex digits in either case are required; a backslash not followed by x is kept
      // as it is.
      if (hex.size() != 2 || result.ptr != hex.data() + 2) {
        throw LayoutError("line " + std::to_string(line) + ": \\x must be followed by two hex digits");
      }
      out += static_cast<char>(value);
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

char CellChar(float code) {
  if (code == 0) return '.';
  // Only whole codes from 1 to kPieceKinds get a character: 12 gives 'c', while 2.5, -1 or larger
  // codes give '?'.
  if (code >= 1 && code <= kPieceKinds && std::floor(code) == code) {
    const int k = static_cast<int>(code);
    return static_cast<char>(k <= 9 ? '0' + k : 'a' + k - 10);
  }
  return '?';
}

int KindOfCellChar(char c) {
  if (c >= '1' && c <= '9') return c - '0';
  // The inverse of CellChar for 'a' to 'i', codes 10 to 18; anything else, upper case included,
  // gives 0.
  if (c >= 'a' && c <= 'i') return c - 'a' + 10;
  return 0;
}

bool IsText(std::span<const uint8_t> bytes) {
  return !bytes.empty() && std::find(bytes.begin(), bytes.end(), uint8_t{0}) == bytes.end();
}

ArmyFile ParseLayout(std::string_view text) {
  ArmyFile army;
  std::vector<std::string> rows;
  std::vector<int> row_lines;
  bool have_author = false;
  // Cell lines are kept and applied only after the grid is read, since they may come before the
  // rows they fill.
  struct Override {
    int row, column, line;
    float code;
  };
  std::vector<Override> overrides;

  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto fail = [number](const std::string& what) {
      throw LayoutError("line " + std::to_string(number) + ": " + what);
    };
    const std::string_view view = line;
    // A # comment counts only in the first column; blank or all-whitespace lines are skipped.
    if (view.find_first_not_of(" \t") == std::string_view::npos || view.front() == '#') continue;
    // The words of the layout are taken in any case ("Author:").
    const std::string lower = AsciiLower(view.substr(0, 8));
    const auto starts = [&lower](std::string_view word) { return std::string_view(lower).starts_with(word); };
    if (starts("author:")) {
      std::string_view name = view.substr(7);
      // Only one blank after the colon is dropped; further leading blanks stay part of the name.
      if (!name.empty() && name.front() == ' ') name.remove_prefix(1);
      std::string author = UnescapeName(name, number);
      while (!author.empty() && author.back() == ' ') author.pop_back();
      if (author.size() > static_cast<size_t>(kAuthorLength)) {
        fail("the author's name has " + std::to_string(author.size()) + " characters, at most 21 fit");
      }
      army.author = author + std::string(kAuthorLength - author.size(), ' ');
      have_author = true;
    } else if (starts("wins:")) {
      if (!ParseFloat(view.substr(5), army.wins)) fail("\"wins:\" needs a number");
    } else if (starts("losses:")) {
      if (!ParseFloat(view.substr(7), army.losses)) fail("\"losses:\" needs a number");
    } else if (starts("cell ")) {
      std::istringstream words{std::string(view.substr(5))};
      Override o{0, 0, number, 0};
      std::string code;
      if (!(words >> o.row >> o.column >> code) || !ParseFloat(code, o.code) || o.row < 1 ||
          o.row > kArmyRows || o.column < 1 || o.column > kArmyColumns) {
        fail("expected \"cell ROW COLUMN CODE\" with ROW 1-20 and COLUMN 1-40");
      }
      overrides.push_back(o);
    } else {
      std::string row = line;
      while (!row.empty() && (row.back() == ' ' || row.back() == '\t')) row.pop_back();
      const size_t colon = row.find(':');
      // A 40-character row holding a colon falls through and fails on the colon as an unknown cell
      // character; any other length is told it is no layout line, which catches a misspelt
      // keyword.
      if (colon != std::string::npos && row.size() != static_cast<size_t>(kArmyColumns)) {
        fail("\"" + row.substr(0, colon + 1) +
             "\" is not a line of a layout; it has \"author:\", \"wins:\", \"losses:\" and \"cell\" lines and "
             "20 rows of 40 cells");
      }
      if (row.size() != static_cast<size_t>(kArmyColumns)) {
        fail("a row needs exactly 40 cells, this one has " + std::to_string(row.size()));
      }
      for (size_t i = 0; i < row.size(); ++i) {
        if (row[i] != '?' && CodeOfChar(row[i]) < 0) {
          fail(std::string("unknown cell character '") + row[i] + "' in column " + std::to_string(i + 1));
        }
      }
      if (rows.size() == static_cast<size_t>(kArmyRows)) fail("more than 20 rows");
      rows.push_back(row);
      row_lines.push_back(number);
    }
  }
  if (!have_author) throw LayoutError("no \"author:\" line");
  if (rows.size() != static_cast<size_t>(kArmyRows)) {
    throw LayoutError("the layout has " + std::to_string(rows.size()) + " rows, it needs 20");
  }
  for (int a = 1; a <= kArmyRows; ++a) {
    // '?' cells get -1 here and are replaced by their cell lines below.
    for (int b = 1; b <= kArmyColumns; ++b) army.cell(a, b) = static_cast<float>(CodeOfChar(rows[a - 1][b - 1]));
  }
  std::vector<bool> given(kArmyCells, false);
  for (const Override& o : overrides) {
    // A cell line may fill only a '?'; of two cell lines for one cell the later code stays.
    if (rows[o.row - 1][o.column - 1] != '?') {
      throw LayoutError("line " + std::to_string(o.line) + ": row " + std::to_string(o.row) + " column " +
                        std::to_string(o.column) + " is not marked '?' in the grid");
    }
    army.cell(o.row, o.column) = o.code;
    given[ArmyCellIndex(o.row, o.column)] = true;
  }
  for (int a = 1; a <= kArmyRows; ++a) {
    for (int b = 1; b <= kArmyColumns; ++b) {
      // The error names the grid line of the row that holds the unfilled '?'.
      if (rows[a - 1][b - 1] == '?' && !given[ArmyCellIndex(a, b)]) {
        throw LayoutError("line " + std::to_string(row_lines[a - 1]) + ": '?' in column " + std::to_string(b) +
                          " has no \"cell " + std::to_string(a) + " " + std::to_string(b) + " CODE\" line");
      }
    }
  }
  return army;
}

std::string FormatLayout(const ArmyFile& army) {
  std::string author = army.author;
  while (!author.empty() && author.back() == ' ') author.pop_back();
  std::string out = LayoutLegend();
  out += "author: " + EscapeName(author) + "\n";
  out += "wins: " + FloatText(army.wins) + "\n";
  out += "losses: " + FloatText(army.losses) + "\n";
  std::string overrides;
  for (int a = 1; a <= kArmyRows; ++a) {
    for (int b = 1; b <= kArmyColumns; ++b) {
      const float code = army.cell(a, b);
      const char c = CellChar(code);
      out += c;
      // A code with no character of its own is written as '?' and listed after the grid with its
      // exact value, so ParseLayout restores it.
      if (c == '?') {
        overrides += "cell " + std::to_string(a) + " " + std::to_string(b) + " " + FloatText(code) + "\n";
      }
    }
    out += "\n";
  }
  return out + overrides;
}

}  // namespace talvanor::wartool
