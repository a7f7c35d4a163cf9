#include "guide/doc_viewer.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/types.h"

namespace talvanor {
namespace {

bool IsExtended(const std::string& key, unsigned char scan) {
  return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == scan;
}

}  // namespace

DocViewer::DocViewer(Manual manual) : manual_(std::move(manual)) {}

int DocViewer::last_top() const { return std::max(0, static_cast<int>(manual_.lines.size()) - kTextRows); }

void DocViewer::ScrollTo(int line) { top_ = std::clamp(line, 0, last_top()); }

DocViewer::Outcome DocViewer::HandleKey(const std::string& key) {
  if (key == std::string(1, keys::kEsc)) return Outcome::Leave;
  if (IsExtended(key, keys::kScanUp)) ScrollTo(top_ - 1);
  if (IsExtended(key, keys::kScanDown)) ScrollTo(top_ + 1);
  if (IsExtended(key, keys::kScanPageUp)) ScrollTo(top_ - kTextRows);
  if (IsExtended(key, keys::kScanPageDown) || key == " ") ScrollTo(top_ + kTextRows);
  if (IsExtended(key, keys::kScanHome)) ScrollTo(0);
  if (IsExtended(key, keys::kScanEnd)) ScrollTo(last_top());
  const auto& starts = manual_.chapter_starts;
  if (IsExtended(key, keys::kScanLeft)) {
    // The start of the page in view, or of the one before when already there.
    const auto it = std::lower_bound(starts.begin(), starts.end(), top_);
    if (it != starts.begin()) ScrollTo(*std::prev(it));
  }
  if (IsExtended(key, keys::kScanRight)) {
    const auto it = std::upper_bound(starts.begin(), starts.end(), top_);
    if (it != starts.end()) ScrollTo(*it);
  }
  return Outcome::Stay;
}

void DocViewer::Draw(Screen& screen) const {
  screen.ClearScreen();
  const int chapter = manual_.ChapterOf(top_);
  const int lines = static_cast<int>(manual_.lines.size());
  std::string title = " TALVANOR PLAYER'S GUIDE  -  " + manual_.titles[chapter];
  const std::string where = "page " + std::to_string(chapter + 1) + " of " +
                            std::to_string(manual_.titles.size()) + "  line " + std::to_string(top_ + 1) + " of " +
                            std::to_string(lines) + " ";
  title.resize(kColumns - std::min<size_t>(where.size(), kColumns), ' ');
  screen.SetTextColour(14);
  screen.PlaceCursor(1, 1);
  screen.PrintText(title + where, false);

  for (int row = 0; row < kTextRows && top_ + row < lines; ++row) {
    const int line = top_ + row;
    const bool heading = std::binary_search(manual_.chapter_starts.begin(), manual_.chapter_starts.end(), line);
    screen.SetTextColour(heading ? 15 : 7);
    screen.PlaceCursor(row + 2, 1);
    screen.PrintText(manual_.lines[line], false);
  }

  screen.SetTextColour(11);
  screen.PlaceCursor(30, 1);
  screen.PrintText(" Up/Down line   PgUp/PgDn screen   Left/Right page   Home/End   Esc leaves", false);
}

}  // namespace talvanor
