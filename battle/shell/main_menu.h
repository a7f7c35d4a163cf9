// The title screen with the main menu and its keys.
#pragma once

#include <string>

#include "battle/shell/vostrel.h"

namespace talvanor {

// What the menu keeps between its steps.
struct MainMenu {
  Key key = Key::Char('0');  // the last key read
  float chooser_mode = 0;      // 1 while the chooser picks the south and north armies
};

// The title step and the key step, again and again. Returns only when key 1
// has chosen the armies and laid them out; every other way out ends or
// replaces the program.
void RunMainMenu(Vostrel& v, MainMenu& menu);

// Menu key 1: the chooser fills the two army file names, then the battle
// screen is prepared and the armies are placed. The files are not checked here.
void StartMenuBattle(Vostrel& v, MainMenu& menu);

}  // namespace talvanor
