#include "battle/shell/menu.h"

#include "battle/shell/battle_loop.h"
#include "battle/shell/credits.h"
#include "battle/shell/main_menu.h"

namespace talvanor {

void RunMenuPath(Vostrel& v) {
  v.set_mode(DisplayMode::kPictures);
  v.settings.tournament_flag = 0;
  MainMenu menu;  // key text "0", chooser mode 0; the speed delay stays 0
  ShowCredits(v);
  RunMainMenu(v, menu);
  RunBattleLoop(v);
}

}  // namespace talvanor
