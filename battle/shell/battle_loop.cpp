#include "battle/shell/battle_loop.h"

#include "battle/engine/engine.h"
#include "battle/engine/field_drawing.h"
#include "screenkit/pictures.h"

namespace talvanor {

void PrepareBattleScreen(Vostrel& v) {
  if (v.mode_is(1) || v.mode_is(2)) {
    v.m.screen.PrintText("Please Wait...", true);
  } else {
    ShowQuadrantPicture(v.m, "batscr");
  }
  for (int y = 1; y <= kFieldSize; ++y) {
    for (int x = 1; x <= kFieldSize; ++x) {
      PlotFieldOrigin(v);
      v.battle.cell(x, y) = 0;
    }
  }
}

void RunBattleLoop(Vostrel& v) {
  v.trace.Start(v.south_file, v.north_file);
  for (;;) {
    RunClick(v);
    if (v.m.ReadKey().Capital() == 'Q') {
      v.trace.End("quit", v.battle);
      v.m.EndProgram(0);
    }
    if (v.mode_is(0) && v.sound_on()) v.m.PlayTone(v.battle.random_digit * 1000, 1);
  }
}

}  // namespace talvanor
