#include "wartool/evolver/army_templates.h"

#include <string_view>

#include "wartool/armies/army_layout.h"

namespace talvanor::wartool {
namespace {

// A row of the half-field written as the layout text writes it: "." empty,
// 1-9 kinds 1-9, a-i kinds 10-18; the pattern repeats across the 40 columns.
void FillRow(ArmyFile& army, int row, std::string_view pattern) {
  for (int column = 1; column <= kArmyColumns; ++column) {
    const char c = pattern[static_cast<size_t>(column - 1) % pattern.size()];
    army.cell(row, column) = static_cast<float>(KindOfCellChar(c));
  }
}

struct Row {
  int row;
  std::string_view pattern;
};

ArmyTemplate Make(std::string name, const std::string& author, std::initializer_list<Row> rows) {
  ArmyTemplate t{std::move(name), {}};
  t.army.author = author;
  for (const Row& r : rows) FillRow(t.army, r.row, r.pattern);
  // The key piece sits in the middle of the home row behind two guards.
  t.army.cell(1, 20) = 9;
  t.army.cell(1, 19) = 13;
  t.army.cell(1, 21) = 13;
  t.army.cell(2, 20) = 8;
  return t;
}

}  // namespace

std::vector<ArmyTemplate> EvolveTemplates(const std::string& author) {
  return {
      Make("rush", author, {{20, "hheh"}, {19, "bbeb"}, {18, "i.i."}, {17, "b..b"}}),
      Make("wall", author, {{18, "8882"}, {17, "...."}, {16, "1.1."}, {14, "..c."}}),
      Make("gun line", author, {{20, "1212"}, {19, "cgcg"}, {18, "d.d."}, {16, "5..."}}),
      Make("mine field", author, {{20, "7.7."}, {19, ".7.7"}, {18, "7.7."}, {15, "i..i"}, {14, "44.."}}),
      Make("homing swarm", author, {{20, "i3i4"}, {18, "6.i."}, {16, "3.4."}}),
  };
}

}  // namespace talvanor::wartool
