/*
 * Keeps and draws the list from which the designer opens an army. Entry 0 is NEW ARMY, entry k is
 * names_[k-1], and selected_ holds an entry number. HandleKey moves the selection by rows, columns
 * and pages and reports Enter or Esc as a Choice. Draw shows the page that holds the selection,
 * laid out in columns of kRowsPerColumn.
 */
#include "designer/army_list.h"

#include <algorithm>

#include "platform/types.h"
#include "screenkit/lettering.h"

namespace talvanor {

ArmyList::ArmyList(std::vector<std::string> names) : names_(std::move(names)) {}

// Clamps, so moving past either end stops at the first or last entry instead of wrapping.
void ArmyList::MoveTo(int entry) { selected_ = std::clamp(entry, 0, entries() - 1); }

void ArmyList::Select(const std::string& name) {
  const auto it = std::find(names_.begin(), names_.end(), name);
  // The +1 skips the NEW ARMY entry; a name not in the list leaves the selection where it was.
  if (it != names_.end()) selected_ = static_cast<int>(it - names_.begin()) + 1;
}

ArmyList::Choice ArmyList::HandleKey(Key key) {
  // Every key clears the message, so a message lasts only until the next key.
  message_.clear();
  if (key == keys::kEsc) return Choice::kLeave;
  if (key == keys::kEnter) return selected_ == 0 ? Choice::kNewArmy : Choice::kOpen;
  if (key == keys::kUp) MoveTo(selected_ - 1);
  if (key == keys::kDown) MoveTo(selected_ + 1);
  // Left and Right move kRowsPerColumn entries, one whole column in Draw's layout.
  if (key == keys::kLeft) MoveTo(selected_ - kRowsPerColumn);
  if (key == keys::kRight) MoveTo(selected_ + kRowsPerColumn);
  if (key == keys::kPageUp) MoveTo(selected_ - kPerPage);
  if (key == keys::kPageDown) MoveTo(selected_ + kPerPage);
  if (key == keys::kHome) MoveTo(0);
  if (key == keys::kEnd) MoveTo(entries() - 1);
  return Choice::kNone;
}

void ArmyList::Draw(Machine& m) const {
  m.screen.ClearScreen();
  std::string header = " ARMY DESIGNER      CHOOSE AN ARMY TO EDIT OR START A NEW ONE";
  header.resize(80, ' ');
  DrawTextAt(m, 1, 1, kYellow, kRed, header, 0);

  // Integer division rounds down to the page start: selection 2 * kPerPage + 3 shows the page that
  // starts at 2 * kPerPage.
  const int first = selected_ / kPerPage * kPerPage;
  for (int slot = 0; slot < kPerPage && first + slot < entries(); ++slot) {
    const int entry = first + slot;
    std::string label = entry == 0 ? "NEW ARMY" : names_[entry - 1];
    label.resize(12, ' ');
    const float x = 10.0f + 130.0f * static_cast<float>(slot / kRowsPerColumn);
    const float y = 30.0f + 15.0f * static_cast<float>(slot % kRowsPerColumn);
    DrawTextAt(m, x, y, entry == 0 ? kYellow : kWhite, entry == selected_ ? kRed : kBlack, label, 0);
  }

  // Rounded up, so a single entry past a full page makes one more page.
  const int pages = (entries() + kPerPage - 1) / kPerPage;
  DrawTextAt(m, 10, 390, kLightGrey, kBlack,
             std::to_string(names_.size()) + " ARMY FILES   PAGE " + std::to_string(first / kPerPage + 1) + " OF " +
                 std::to_string(pages),
             0);
  if (!message_.empty()) DrawTextAt(m, 10, 415, kYellow, kRed, message_, 0);
  DrawTextAt(m, 10, 450, kLightCyan, kBlack,
             "ARROWS MOVE   PGUP PGDN PAGE   ENTER OPEN   ESC BACK TO THE BATTLE PROGRAM", 0);
}

}  // namespace talvanor
