/*
 * Scrolls and draws the loaded guide. top_ is the first manual line in view, kept by ScrollTo
 * between 0 and last_top(). chapter_starts, taken as sorted line numbers, drives the Left/Right
 * page jumps, the page counter and the white headings. HandleKey changes only top_, and Draw reads
 * it.
 */
#include "guide/doc_viewer.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace talvanor {
namespace {

constexpr size_t kTitleGap = 2;

}  // namespace

DocViewer::DocViewer(Manual manual) : manual_(std::move(manual)) {}

// This is the line count minus kTextRows, not below 0, so a manual shorter than one screen never
// scrolls.
int DocViewer::last_top() const { return std::max(0, static_cast<int>(manual_.lines.size()) - kTextRows); }

void DocViewer::ScrollTo(int line) { top_ = std::clamp(line, 0, last_top()); }

DocViewer::Outcome DocViewer::HandleKey(Key key) {
  if (key == keys::kEsc) return Outcome::kLeave;
  if (key == keys::kUp) ScrollTo(top_ - 1);
  if (key == keys::kDown) ScrollTo(top_ + 1);
  if (key == keys::kPageUp) ScrollTo(top_ - kTextRows);
  if (key == keys::kPageDown || key == keys::kSpace) ScrollTo(top_ + kTextRows);
  if (key == keys::kHome) ScrollTo(0);
  if (key == keys::kEnd) ScrollTo(last_top());
  const auto& starts = manual_.chapter_starts;
  if (key == keys::kLeft) {
    // The start of the page in view, or of the one before when already there.
    const auto it = std::lower_bound(starts.begin(), starts.end(), top_);
    // With starts 0, 40 and 90, top_ 40 goes to 0 and top_ 55 goes to 40. On the first chapter's
    // start nothing moves.
    if (it != starts.begin()) ScrollTo(*std::prev(it));
  }
  if (key == keys::kRight) {
    // This is the first chapter starting after the top line. Past the last chapter's start there
    // is none, and Right does nothing.
    const auto it = std::upper_bound(starts.begin(), starts.end(), top_);
    if (it != starts.end()) ScrollTo(*it);
  }
  return Outcome::kStay;
}

void DocViewer::Draw(Screen& screen) const {
  screen.ClearScreen();
  const int chapter = manual_.ChapterOf(top_);
  const int lines = static_cast<int>(manual_.lines.size());
  std::string title = " TALVANOR PLAYER'S GUIDE  -  " + manual_.titles[chapter];
  const std::string where = "page " + std::to_string(chapter + 1) + " of " +
                            std::to_string(manual_.titles.size()) + "  line " + std::to_string(top_ + 1) + " of " +
                            std::to_string(lines) + " ";
  // A long title is cut so that at least two blanks keep it apart from the counter.
  const size_t room = kColumns - std::min<size_t>(where.size() + kTitleGap, kColumns);
  if (title.size() > room) title.resize(room);
  // Padding the title to the width left by the counter puts the counter at the right edge. For
  // example, with 80 columns and a 30-character counter, the title is cut to 48 and padded to 50.
  title.resize(kColumns - std::min<size_t>(where.size(), kColumns), ' ');
  screen.SetTextColour(kYellow);
  screen.PlaceCursor(1, 1);
  screen.PrintText(title + where, false);

  for (int row = 0; row < kTextRows && top_ + row < lines; ++row) {
    const int line = top_ + row;
    // Lines that open a chapter are its headings and are drawn in white.
    const bool heading = std::binary_search(manual_.chapter_starts.begin(), manual_.chapter_starts.end(), line);
    screen.SetTextColour(heading ? kWhite : kLightGrey);
    screen.PlaceCursor(row + 2, 1);
    screen.PrintText(manual_.lines[line], false);
  }

  screen.SetTextColour(kLightCyan);
  screen.PlaceCursor(30, 1);
  screen.PrintText(" Up/Down line   PgUp/PgDn screen   Left/Right page   Home/End   Esc leaves", false);
}

}  // namespace talvanor
