#include "battle/shell/vostrel.h"

#include "battle/shell/command_line.h"
#include "battle/shell/menu.h"
#include "platform/file_finder.h"

namespace talvanor {
namespace {

// The sound setting of the working folder. A folder without one (the game
// started from elsewhere) plays by the game folder's, until the menu's 9 or 0
// writes one of its own.
float ReadSoundFlag(Machine& m) {
  constexpr const char* kSoundFile = "snd.dat";
  const auto read = [kSoundFile](DosFiles& files) {
    files.OpenForReading(kSoundFile, 1);
    const float flag = files.ReadNumber(1);
    files.Close(1);
    return flag;
  };
  if (m.game_folder.empty() || m.files.Exists(kSoundFile) || !FindInFolder(m.game_folder, kSoundFile)) {
    return read(m.files);
  }
  DosFiles game_files(m.game_folder);
  return read(game_files);
}

}  // namespace

void ProgramStart(Vostrel& v) {
  Machine& m = v.m;
  LoadSprites(m, v.sprites);
  v.rng.SeedRandom(m.SeedTime());
  v.settings.sound_flag = ReadSoundFlag(m);
  m.screen.SetScreen(ScreenMode::kMain);
  m.screen.SetTextColour(kLightGrey);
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
