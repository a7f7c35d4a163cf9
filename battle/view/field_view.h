// How the battle program shows a battle: the observer of the rules. Every
// drawing into the field first plots the field origin (100, 25), in every
// display mode, so that the cell is reached by a relative step from it; the
// pictures themselves appear only in display mode 0. The shells and
// explosions also pause (the 37 Hz tone, the speed delay), and every attempted
// step first polls the keyboard.
#pragma once

#include "battle/rules/observer.h"
#include "battle/shell/vostrel.h"
#include "screenkit/pictures.h"

namespace talvanor {

class FieldView final : public BattleObserver {
 public:
  explicit FieldView(Vostrel& v) : v_(v) {}

  void RowBegins(int y) override;
  void RowEnds(int y) override;
  void CellVisited(int x, int y) override;
  bool StepBegins() override;
  void PieceMoved(int from_x, int from_y, int to_x, int to_y, float code) override;
  void MoverDestroyed(int x, int y) override;
  void ShellFlies(int x, int y, bool north_shell) override;
  void ShellHits(int shooter_x, int shooter_y, int x, int y) override;
  void TargetDestroyed(int x, int y) override;
  void SelfDestructs(int x, int y) override;
  void NeighbourDestroyed(int x, int y) override;

 private:
  Vostrel& v_;
};

inline void PlotFieldOrigin(Vostrel& v) {
  if (v.screen_shown()) v.m.screen.PlotPoint(At(100, 25));
}
// The field's pictures are drawn: display mode 0 on a screen someone sees.
inline bool DrawsField(const Vostrel& v) { return v.mode_is(DisplayMode::kPictures) && v.screen_shown(); }

// Plots the origin; in display mode 0 fills cell (x, y) with the empty colour.
void EraseCell(Vostrel& v, int x, int y);
// Plots the origin; in display mode 0 puts the sprite of `code`, if it has one.
void PutPieceAtCell(Vostrel& v, int x, int y, float code);

// The scores and the click count after a click, as the display mode shows them.
void ShowStatus(Vostrel& v);

}  // namespace talvanor
