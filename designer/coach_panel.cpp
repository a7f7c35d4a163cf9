/*
 * Turns keys of the editing screen into Coach calls and draws the coach's state: a panel over the
 * palette and up to two message lines under the editor. HandleKey sends a key to the suite name
 * entry while typing, and otherwise to scoring, replaying or closing. Lines builds the panel text
 * from the coach's phase and report. DrawPanel paints those lines, plus a progress bar on the
 * fifth line while a scoring runs.
 */
#include "designer/coach_panel.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/ascii.h"
#include "screenkit/lettering.h"
#include "designer/lost_battle.h"

namespace talvanor {
namespace {

// The panel covers the palette: 26 characters wide.
constexpr float kPanelX = 430;
constexpr float kPanelY = 40;
constexpr float kLinePitch = 16;
constexpr size_t kPanelColumns = 26;
constexpr float kBarWidth = 200;
constexpr float kMessageY = 398;
constexpr size_t kMessageColumns = 78;
constexpr size_t kSuiteNameLength = 200;

std::string Fitted(std::string text, size_t columns) {
  if (text.size() > columns) text.resize(columns);
  return text;
}

// A suite as the panel names it: its folder's own name, since the lettering
// cannot draw the marks between folders.
std::string SuiteName(std::string named) {
  while (named.size() > 1 && named.back() == '/') named.pop_back();
  return AsciiUpper(std::filesystem::path(named).filename().string());
}

std::string Figure(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

CoachPanel::CoachPanel(const Machine& m, CoachSettings settings)
    : coach_(m.files.directory(), m.game_folder, settings) {}

void CoachPanel::Close() {
  coach_.Stop();
  shown_ = false;
  typing_ = false;
  message_.clear();
}

bool CoachPanel::HandleKey(Key key, Machine& m, const ArmyFile& army, const std::string& army_name) {
  if (typing_) {
    HandleTyping(key);
    return true;
  }
  const char letter = key.Capital();
  // B and E work even when the panel is closed or a scoring runs, since Score stops the running
  // scoring first.
  if (letter == 'B' || letter == 'E') {
    shown_ = true;
    message_.clear();
    coach_.Score(army, letter == 'E');
    return true;
  }
  if (letter == 'U') {
    typing_ = true;
    entry_ = TextEntry("", kSuiteNameLength, TextEntry::Kind::kText);
    return true;
  }
  // With the panel closed, any key other than B, E and U clears the message and is left to the
  // editor.
  if (!shown_) {
    message_.clear();
    return false;
  }
  if (key == keys::kEsc) {
    if (coach_.busy()) {
      coach_.Stop();
    } else {
      Close();
    }
    return true;
  }
  // With kWorstOpponents at 3, the keys '1' to '3' pick the first to third worst opponent, so '2'
  // gives index 1. While a scoring runs, no battle is played.
  if (letter >= '1' && letter < static_cast<char>('1' + kWorstOpponents)) {
    const LostBattle* battle = coach_.busy() ? nullptr : coach_.lost_battle(static_cast<size_t>(letter - '1'));
    if (battle == nullptr) {
      Say("NO LOST BATTLE TO PLAY THERE", true);
    } else {
      Say(PlayLostBattle(m, army, army_name, *battle), false);
    }
    return true;
  }
  // Any other key closes the panel and stops its scoring, and returning false lets the editor
  // handle the key as well.
  Close();
  return false;
}

void CoachPanel::HandleTyping(Key key) {
  const TextEntry::Result result = entry_.HandleKey(key);
  if (result == TextEntry::Result::kTyping) return;
  typing_ = false;
  // Only an accepted, non-empty entry changes the suite; otherwise the suite already named stays.
  if (result == TextEntry::Result::kDone && !entry_.text().empty()) {
    coach_.set_suite(entry_.text());
    Say("SUITE " + AsciiUpper(entry_.text()) + " - B SCORES THE ARMY ON IT", false);
  }
}

std::vector<PanelLine> CoachPanel::Lines() const {
  std::vector<PanelLine> lines;
  const auto add = [&lines](std::string text, int letter = kWhite, int box = kBlack) {
    lines.push_back({Fitted(std::move(text), kPanelColumns), letter, box});
  };
  add("COACH", kLightGrey);
  if (coach_.busy()) {
    add(coach_.exact() ? "EXACT SCORE" : "QUICK SCORE", kYellow);
    add("SUITE " + SuiteName(coach_.suite_named()));
    const uint64_t total = coach_.battles_total();
    // The total stays 0 until the first progress report, and that time is shown as PREPARING.
    add(total == 0 ? "PREPARING" : std::to_string(coach_.battles_done()) + " OF " + std::to_string(total));
    add("");  // the progress bar
    add("ESC STOPS", kLightCyan);
    return lines;
  }
  if (coach_.phase() == Coach::Phase::kFailed) {
    add("NO SCORE - SEE BELOW", kYellow, kRed);
  } else if (coach_.phase() == Coach::Phase::kStopped) {
    add("SCORING STOPPED", kYellow, kRed);
  }
  if (const auto& report = coach_.report()) {
    add("SUITE " + SuiteName(coach_.suite_shown()));
    add(std::to_string(coach_.opponents()) + " OPPONENTS");
    add("SCORE " + Figure("%.1f", report->score) + " OF 100", kYellow);
    if (report->interval) {
      add("95 PCT RANGE " + Figure("%.1f", report->interval->low) + " - " + Figure("%.1f", report->interval->high));
      add("FROM " + std::to_string(report->states) + " START STATES");
    } else {
      add("EXACT - ALL START STATES");
    }
    add("");
    add("LOSES MOST TO", kLightGrey);
    for (size_t i = 0; i < report->worst.size(); ++i) {
      // The lettering has no per cent sign.
      std::string name = std::to_string(i + 1) + " " + AsciiUpper(report->worst[i].name);
      const std::string lost = Figure("%.0f", 100 * report->worst[i].lost) + " IN 100";
      // The padding makes the share end one column before the panel's edge. With "25 IN 100" (9
      // characters) the name is padded to 26 - 1 - 9 = 16. A longer name keeps one space, and
      // Fitted then cuts the line at 26.
      name.resize(std::max(name.size() + 1, kPanelColumns - 1 - lost.size()), ' ');
      add(name + lost);
    }
    if (report->worst.empty()) add("IT LOSES NO BATTLE", kLightGreen);
    if (!report->worst.empty()) add("1-" + std::to_string(report->worst.size()) + " PLAY A LOST BATTLE", kLightCyan);
    if (!report->exact) add("E EXACT SCORE", kLightCyan);
  }
  add("U SUITE   ESC CLOSE", kLightCyan);
  return lines;
}

void CoachPanel::DrawPanel(Machine& m) const {
  // The panel takes the palette's place.
  m.screen.DrawBox(At(kPanelX - 2, kPanelY - 4), At(639, 308), kBlack, true);
  const std::vector<PanelLine> lines = Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    const float y = kPanelY + kLinePitch * static_cast<float>(i);
    if (!lines[i].text.empty())
      DrawTextAt(m, kPanelX, y, lines[i].letter_colour, lines[i].box_colour, lines[i].text, 0);
  }
  if (coach_.busy()) {
    // The bar stands on the line left empty for it.
    const float y = kPanelY + kLinePitch * 4;
    const uint64_t total = coach_.battles_total();
    const double share = total == 0 ? 0 : static_cast<double>(coach_.battles_done()) / static_cast<double>(total);
    // The outline is 200 by 10 pixels and the fill sits one pixel inside it, at most 198 wide. For
    // example, 300 of 1200 battles gives 0.25 * 198, which is 49 pixels.
    m.screen.DrawBox(At(kPanelX, y), Step(kBarWidth, 10), kLightGrey, false);
    const int filled = static_cast<int>(share * (kBarWidth - 2));
    if (filled > 0) m.screen.DrawBox(At(kPanelX + 1, y + 1), Step(static_cast<float>(filled), 8), kYellow, true);
  }
}

void CoachPanel::Draw(Machine& m) const {
  if (shown_) DrawPanel(m);
  std::string line = message_;
  int letter = kYellow;
  // The message box is red for a warning and green otherwise. The typing line, or a failed
  // scoring's screen text, replaces the message.
  int box = warning_ ? kRed : kGreen;
  if (typing_) {
    line = "SUITE FOLDER " + entry_.text() + "_   ENTER ACCEPTS   ESC KEEPS " + AsciiUpper(coach_.suite_named());
    letter = kWhite;
    box = kBlue;
  } else if (shown_ && coach_.phase() == Coach::Phase::kFailed) {
    line = coach_.error_screen();
    box = kRed;
  }
  // Two lines of the full width under the editor's own.
  for (size_t start = 0, row = 0; start < line.size() && row < 2; start += kMessageColumns, ++row) {
    DrawTextAt(m, 20, kMessageY + 14 * static_cast<float>(row), letter, box, line.substr(start, kMessageColumns), 0);
  }
}

}  // namespace talvanor
