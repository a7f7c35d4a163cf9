#include "battle/outcome/battle_keys.h"

#include <array>
#include <vector>


namespace talvanor {
namespace {

// The saved rectangles share column 320 and row 240; row 0 and column 0 are
// not saved and come back in colour 0 (NOT-BUGS.md).
struct Quarter {
  Point first;
  Point second;
};
const std::array<Quarter, 4> kQuarters = {{
    {At(1, 1), At(320, 240)},
    {At(320, 1), At(639, 240)},
    {At(1, 240), At(320, 479)},
    {At(320, 240), At(639, 479)},
}};

constexpr std::array<const char*, 11> kCoverRows = {
    "C:\\> memprobe -p -r",
    "",
    "",
    "Memprobe v1.1 Dorvane 1994",
    "",
    "Please Wait this may take a while...",
    "Do not touch keyboard!",
    "Phase 1>............................................done",
    "Phase 2>.................................................done",
    "Phase 3>.............................done",
    "Phase 4>...*",
};

constexpr std::array<const char*, 4> kSpinner = {"|", "/", "-", "\\"};

}  // namespace

void ShowCoverScreen(Vostrel& v) {
  Screen& screen = v.m.screen;
  std::vector<std::vector<uint16_t>> saved(kQuarters.size(), std::vector<uint16_t>(kQuadrantWords));
  for (size_t i = 0; i < kQuarters.size(); ++i) screen.GetImage(kQuarters[i].first, kQuarters[i].second, saved[i]);

  screen.SetTextColour(kLightGrey);
  screen.ClearScreen();
  screen.PlaceCursor(1, 1, 1);
  for (const char* row : kCoverRows) screen.PrintText(row, true);

  // The key is read before the spinner runs, so it ends the screen only after
  // one more full turn of the spinner.
  Key waiting_key;
  while (!waiting_key) {
    waiting_key = v.m.ReadKey();
    for (const char* frame : kSpinner) {
      screen.PlaceCursor(11, 12);
      screen.PrintText(frame, true);
      v.m.Wait(1);
    }
  }

  for (size_t i = 0; i < kQuarters.size(); ++i) screen.PutImage(kQuarters[i].first, saved[i], PutAction::kCopy);
}

bool PollBattleKeys(Vostrel& v) {
  const Key key = v.m.ReadKey();
  // Any other key read here is lost, a q among them: only the loop's read
  // between two clicks ends the battle on q (NOT-BUGS.md).
  if (!key.is_char()) return true;  // no key, or an extended key: nothing to do
  char poll = key.Capital();
  if (key == keys::kEsc) return false;
  if (key == keys::kTab) {
    ShowCoverScreen(v);
    poll = ' ';  // the Tab is not also taken as S
  }
  if (poll == 'S') {
    v.m.screen.SetTextColour(kLightGrey);
    v.m.screen.ClearScreen();
    v.set_mode(DisplayMode::kStealth);
  }
  return true;
}

}  // namespace talvanor
