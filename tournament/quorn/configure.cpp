/*
 * Shows a set-up screen where the player picks which army files take part, the battles per pairing
 * and the display mode, and saves them to the settings only on Enter. Configure loads the army
 * list and settings once, then loops: ConfigureScreen draws, reads one key and reports whether to
 * stay, accept or cancel. taking_part_ runs parallel to armies_, holding a flag for each army at
 * the same index. Result folds those flags back into the settings' left-out list for saving.
 */
#include "tournament/quorn/configure.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "tournament/quorn/settings.h"

namespace talvanor::quorn {

namespace {

// Column x positions are 2 + column * kColumnWidth, which gives 2, 21, 40 and 59.
constexpr int kColumns = 4;       // armies side by side
constexpr int kColumnWidth = 19;  // " > [x] ALPHA.WAR" and room
constexpr int kFirstRow = 6;
// The army grid starts at screen row 6 and shows 16 rows of four, so 64 armies at a time.
constexpr int kVisibleRows = 16;

enum class Step { kStay, kAccept, kCancel };

class ConfigureScreen {
 public:
  ConfigureScreen(std::vector<std::string> armies, Settings settings)
      : armies_(std::move(armies)), settings_(std::move(settings)) {
    // Each army's starting flag comes from the loaded settings, so an army listed as left out
    // starts unticked.
    for (const auto& army : armies_) taking_part_.push_back(settings_.TakesPart(army));
  }

  Step Handle(Key key);
  void Draw(Screen& screen);

  // The settings as shown: left-out names of armies no longer in the
  // directory are kept, so such an army stays left out when it comes back.
  Settings Result() const {
    Settings result = settings_;
    // Drops every left-out name that is in the current list, then re-adds those now unticked; for
    // example, left_out {A.WAR, OLD.WAR} with A.WAR ticked again gives {OLD.WAR}.
    std::erase_if(result.left_out, [&](const std::string& army) {
      return std::find(armies_.begin(), armies_.end(), army) != armies_.end();
    });
    for (size_t i = 0; i < armies_.size(); ++i)
      if (!taking_part_[i]) result.left_out.push_back(armies_[i]);
    return result;
  }

 private:
  void Move(int step) {
    const int count = static_cast<int>(armies_.size());
    if (count == 0) return;
    // Clamping keeps the cursor on a real army: with 10 armies, Down from index 8 asks for 12 and
    // stops at 9.
    cursor_ = std::clamp(cursor_ + step, 0, count - 1);
    const int row = cursor_ / kColumns;
    if (row < top_row_) top_row_ = row;
    // Scrolls just enough to keep the cursor's row in the 16 visible rows: cursor 70 is row 17, so
    // top_row_ becomes 2.
    if (row >= top_row_ + kVisibleRows) top_row_ = row - kVisibleRows + 1;
  }
  void SetAll(bool value) { std::fill(taking_part_.begin(), taking_part_.end(), value); }

  std::vector<std::string> armies_;
  std::vector<bool> taking_part_;
  Settings settings_;
  int cursor_ = 0;
  int top_row_ = 0;
};

Step ConfigureScreen::Handle(Key key) {
  if (key == keys::kLeft) Move(-1);
  if (key == keys::kRight) Move(1);
  if (key == keys::kUp) Move(-kColumns);
  if (key == keys::kDown) Move(kColumns);
  // Moving by -cursor_ always lands on index 0.
  if (key == keys::kHome) Move(-cursor_);
  // A step of the list's length always clamps to the last army.
  if (key == keys::kEnd) Move(static_cast<int>(armies_.size()));
  if (key == keys::kEnter) return Step::kAccept;
  if (key == keys::kEsc) return Step::kCancel;
  if (!key.is_char()) return Step::kStay;
  int& battles = settings_.battles_per_pairing;
  switch (key.character()) {
    case ' ':
      // With no armies, cursor_ is 0 and there is no flag to toggle.
      if (!armies_.empty()) taking_part_[cursor_] = !taking_part_[cursor_];
      break;
    case 'a': case 'A': SetAll(true); break;
    case 'n': case 'N': SetAll(false); break;
    case '+': case '=': battles = std::min(battles + 1, kMaxBattles); break;
    case '-': case '_': battles = std::max(battles - 1, kMinBattles); break;
    // Cycles 0, 1, 2, the same range LoadSettings accepts and the three entries of kModes.
    case 'm': case 'M': settings_.display_mode = (settings_.display_mode + 1) % 3; break;
  }
  return Step::kStay;
}

void ConfigureScreen::Draw(Screen& screen) {
  static constexpr const char* kModes[] = {"0  normal: the battles are shown", "1  text (blackout) mode",
                                           "2  stealth: one status line, the quickest"};
  auto print_at = [&screen](int row, int column, int colour, const std::string& text) {
    screen.SetTextColour(colour);
    screen.PlaceCursor(row, column);
    screen.PrintText(text, false);
  };
  screen.ClearScreen();
  print_at(2, 3, kYellow, "QUORN  -  Talvanor tournament set-up");
  const int chosen = static_cast<int>(std::count(taking_part_.begin(), taking_part_.end(), true));
  print_at(4, 3, kWhite,
           "Armies taking part: " + std::to_string(chosen) + " of " + std::to_string(armies_.size()) +
               (chosen < 2 ? "   (a tournament needs two or more)" : ""));
  if (armies_.empty()) print_at(kFirstRow, 5, kLightRed, "There are no army files (*.WAR) in this directory.");
  // Starts at the first army of the top visible row; row is then relative to the screen.
  for (int i = top_row_ * kColumns; i < static_cast<int>(armies_.size()); ++i) {
    const int row = i / kColumns - top_row_;
    if (row >= kVisibleRows) break;
    const std::string text = std::string(i == cursor_ ? "> " : "  ") + (taking_part_[i] ? "[x] " : "[ ] ") + armies_[i];
    print_at(kFirstRow + row, 2 + (i % kColumns) * kColumnWidth,
             i == cursor_      ? 14
             : taking_part_[i] ? kWhite
                               : kDarkGrey,
             text);
  }
  // Row 23, one blank row below the 16 grid rows.
  const int settings_row = kFirstRow + kVisibleRows + 1;
  char battles[64];
  std::snprintf(battles, sizeof battles, "%d  (sides change after every battle)", settings_.battles_per_pairing);
  print_at(settings_row, 3, kLightCyan, "Battles per pairing:  ");
  print_at(settings_row, 25, kWhite, battles);
  print_at(settings_row + 1, 3, kLightCyan, "Display mode:         ");
  // display_mode indexes kModes directly, so it must stay in 0 to 2.
  print_at(settings_row + 1, 25, kWhite, kModes[settings_.display_mode]);
  print_at(settings_row + 3, 3, kLightGrey, "Arrows move   Space takes an army in or out   A all   N none");
  print_at(settings_row + 4, 3, kLightGrey, "+ - battles per pairing   M display mode   Enter accepts   Esc cancels");
}

}  // namespace

void Configure(Machine& machine) {
  ConfigureScreen view(ArmyFiles(machine.files), LoadSettings(machine.files));
  machine.screen.SetScreen(ScreenMode::kMain);
  for (;;) {
    view.Draw(machine.screen);
    const Step step = view.Handle(machine.NextKey());
    // Esc leaves the saved settings untouched.
    if (step == Step::kCancel) break;
    if (step == Step::kAccept) {
      SaveSettings(machine.files, view.Result());
      break;
    }
  }
  machine.screen.ClearScreen();
}

}  // namespace talvanor::quorn
