#include "battle/shell/main_menu.h"

#include <string_view>

#include "battle/armies/chooser.h"
#include "battle/armies/load_armies.h"
#include "battle/shell/battle_loop.h"
#include "screenkit/lettering.h"
#include "screenkit/pictures.h"

namespace talvanor {
namespace {

constexpr int kHandle = 1;
constexpr float kMenuX = 110;
constexpr float kMarkX = 390;  // the marks stand just left of the second column's digits
constexpr float kSlowY = 330;
constexpr float kFastY = 350;
constexpr float kNoSoundY = 370;
constexpr float kSoundY = 390;
constexpr size_t kSecondColumn = 37;  // characters before the second column's option digit

// A two-column menu line: the right option's digit is character 38 (x = 406).
std::string MenuLine(std::string_view left, std::string_view right) {
  std::string line(left);
  line.resize(kSecondColumn, ' ');
  return line.append(right);
}

enum class MenuNext { kKeyStep, kTitleStep, kBattle };

void Caption(Vostrel& v, float x, float y, float letter, float box, std::string_view text) {
  DrawTextAt(v.m, x, y, letter, box, text, v.settings.sound_flag);
}

// Shows one of a pair of marks and removes the other (a mark in the box
// colour is a plain box).
void MarkOption(Vostrel& v, float chosen_y, float other_y) {
  Caption(v, kMarkX, chosen_y, kYellow, kRed, "#");
  Caption(v, kMarkX, other_y, kRed, kRed, "#");
}

void ShowTitleStep(Vostrel& v) {
  ShowTitleScreen(v.m);
  Caption(v, 135, 10, kBlack, kCyan, "BATTLE MODULE");
  Caption(v, 560, 10, kBlack, kCyan, "1.0");
  Caption(v, kMenuX, 330, kYellow, kRed, MenuLine("    1 - GO TO BATTLE", "7 - SLOW CPU"));
  Caption(v, kMenuX, 350, kYellow, kRed, MenuLine("    2 - DESIGN MODULE", "8 - FAST CPU"));
  Caption(v, kMenuX, 370, kYellow, kRed, MenuLine("    3 - TOURNAMENT MODULE", "9 - NO SOUND"));
  Caption(v, kMenuX, 390, kYellow, kRed, MenuLine("    4 - ABOUT TALVANOR", "0 - SOUND"));
  Caption(v, kMenuX, 430, kYellow, kRed, "    6 - RETURN TO DOS");
  // The speed mark always stands beside SLOW CPU, whatever the speed delay holds (NOT-BUGS.md).
  Caption(v, kMarkX, kSlowY, kYellow, kRed, "#");
  if (v.settings.sound_flag == 0) Caption(v, kMarkX, kNoSoundY, kYellow, kRed, "#");
  if (v.settings.sound_flag == 1) Caption(v, kMarkX, kSoundY, kYellow, kRed, "#");
}

// Discards up to three keys typed ahead, then polls until a key arrives (NOT-BUGS.md).
void ReadMenuKey(Vostrel& v, MainMenu& menu) {
  for (int i = 0; i < 3; ++i) v.m.ReadKey();
  menu.key = v.m.AwaitKey();
  if (v.sound_on()) {
    v.m.PlayTone(5000, 1);
    v.m.PlayTone(37, 1);
  }
}

// snd.dat is replaced whole: " 0 " or " 1 " and a line end.
void SetSoundFlag(Vostrel& v, float flag) {
  v.settings.sound_flag = flag;
  DosFiles& files = v.m.files;
  files.OpenForWriting("snd.dat", kHandle);
  files.WriteNumber(kHandle, flag);
  files.Close(kHandle);
}

void LeaveTone(Vostrel& v) {
  if (v.sound_on()) v.m.PlayTone(5000, 1);
}

MenuNext ActOnKey(Vostrel& v, MainMenu& menu) {
  if (!menu.key.is_char()) return MenuNext::kTitleStep;  // an extended key
  switch (menu.key.character()) {
    case '7':
      v.settings.speed_delay = 500;
      MarkOption(v, kSlowY, kFastY);
      return MenuNext::kKeyStep;
    case '8':
      v.settings.speed_delay = 2500;
      MarkOption(v, kFastY, kSlowY);
      return MenuNext::kKeyStep;
    case '9':
      SetSoundFlag(v, 0);
      MarkOption(v, kNoSoundY, kSoundY);
      return MenuNext::kKeyStep;
    case '0':
      SetSoundFlag(v, 1);
      MarkOption(v, kSoundY, kNoSoundY);
      return MenuNext::kKeyStep;
    case '4':
      v.m.RunCommand("doc.exe");
      // The viewer may leave another screen mode; the title needs the 640 x 480 one.
      if (v.m.screen.mode() != ScreenMode::kMain) v.m.screen.SetScreen(ScreenMode::kMain);
      return MenuNext::kTitleStep;
    case '3':
      LeaveTone(v);
      v.m.RunProgram("drelmoot.exe");
    case '6':
      LeaveTone(v);
      v.m.EndProgram(0);
    case '2':
      LeaveTone(v);
      v.m.RunProgram("design.exe");
    case '1':
      StartMenuBattle(v, menu);
      return MenuNext::kBattle;
    default:
      return MenuNext::kTitleStep;
  }
}

}  // namespace

void RunMainMenu(Vostrel& v, MainMenu& menu) {
  for (;;) {
    ShowTitleStep(v);
    MenuNext next = MenuNext::kKeyStep;
    while (next == MenuNext::kKeyStep) {
      ReadMenuKey(v, menu);
      next = ActOnKey(v, menu);
    }
    if (next == MenuNext::kBattle) return;
  }
}

void StartMenuBattle(Vostrel& v, MainMenu& menu) {
  menu.chooser_mode = 1;
  ChooseArmyFiles(v, v.south_file, v.north_file);
  PrepareBattleScreen(v);
  LoadArmies(v);
}

}  // namespace talvanor
