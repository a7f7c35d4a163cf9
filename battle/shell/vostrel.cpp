#include "battle/shell/vostrel.h"

#include "battle/shell/command_line.h"
#include "battle/shell/menu.h"

namespace talvanor {

void ProgramStart(Vostrel& v) {
  Machine& m = v.m;
  LoadSprites(m, v.sprites);
  v.rng.SeedRandom(m.SeedTime());
  m.files.OpenForReading("snd.dat", 1);
  v.settings.sound_flag = m.files.ReadNumber(1);
  m.files.Close(1);
  m.screen.SetScreen(ScreenMode::Main);
  m.screen.SetTextColour(7);
  m.screen.ClearScreen();
  SplitCommandLine(m.CommandTail(), v.word_count, v.words, 5);
  if (v.word_count >= 1) StartDirectBattle(v);
  RunMenuPath(v);
}

void VostrelMain(Machine& machine) {
  Vostrel v(machine);
  ProgramStart(v);
}

}  // namespace talvanor
