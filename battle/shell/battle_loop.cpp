#include "battle/shell/battle_loop.h"

#include "battle/outcome/reports.h"
#include "battle/view/field_view.h"
#include "screenkit/pictures.h"

namespace talvanor {
namespace {

// The time limit ends a battle after its click is complete; the victories
// end it inside the click.
bool EndsAfterTheClick(Ending ending) {
  return ending == Ending::kTimeNorth || ending == Ending::kTimeSouth || ending == Ending::kDraw;
}

}  // namespace

void PrepareBattleScreen(Vostrel& v) {
  if (v.mode_is(DisplayMode::kText) || v.mode_is(DisplayMode::kStealth)) {
    v.m.screen.PrintText("Please Wait...", true);
  } else {
    ShowQuadrantPicture(v.m, "batscr");
  }
  for (int y = 1; y <= kFieldSize; ++y) {
    for (int x = 1; x <= kFieldSize; ++x) {
      PlotFieldOrigin(v);
      v.battle.state().cell(x, y) = 0;
    }
  }
}

void RunClick(Vostrel& v) {
  FieldView view(v);
  // Unseen, the view only pauses and reads the keys: it needs no visits.
  const Progress click = v.screen_shown() ? v.battle.RunClick(view) : v.battle.RunClickWithoutVisits(view);
  if (click == Progress::kStopped) {
    v.trace.End("esc", v.field());
    v.m.EndProgram(0);
  }
  const std::optional<Ending> ending = v.battle.ending();
  if (!ending || EndsAfterTheClick(*ending)) {
    ShowStatus(v);
    v.trace.Click(v.field());
  }
  if (ending) FinishBattle(v, *ending);
}

void RunBattleLoop(Vostrel& v) {
  v.trace.Start(v.south_file, v.north_file);
  for (;;) {
    RunClick(v);
    if (v.m.ReadKey().Capital() == 'Q') {
      v.trace.End("quit", v.field());
      v.m.EndProgram(0);
    }
    if (v.mode_is(DisplayMode::kPictures) && v.sound_on()) v.m.PlayTone(v.field().random_digit * 1000, 1);
  }
}

}  // namespace talvanor
