// The army designer: the list of army files, then the editor for the army
// chosen. Leaving the list starts the battle program in the designer's place.
#pragma once

#include <optional>
#include <string>

#include "platform/machine.h"
#include "screenkit/pictures.h"
#include "designer/army_editor.h"
#include "designer/army_list.h"
#include "designer/coach_panel.h"

namespace talvanor {

class Designer {
 public:
  // `sprites` may be null (no sprite files): pieces are drawn as coloured squares.
  Designer(Machine& m, const Sprites* sprites, CoachSettings coach_settings = {});

  // "--suite FOLDER" on the command line names the coach's suite; the words
  // are taken off the command tail, which the battle program gets next.
  void TakeCommandLine();
  // Handles keys until the player leaves; ends in RunProgram("vostrel").
  [[noreturn]] void Run();
  // Handles every key waiting in the keyboard buffer, then draws the screen.
  void HandlePendingKeys();
  // While the coach scores: shows its progress, handles the keys typed in the
  // window meanwhile (Esc stops it), and returns when the scoring ends.
  void FollowScoring();
  void HandleKey(Key key);
  void Draw();

  const ArmyList& list() const { return list_; }
  const ArmyEditor* editor() const { return editor_ ? &*editor_ : nullptr; }
  CoachPanel& coach() { return coach_; }

 private:
  void OpenArmy(const std::string& name);

  Machine& m_;
  const Sprites* sprites_;
  ArmyList list_;
  std::optional<ArmyEditor> editor_;
  CoachPanel coach_;
};

}  // namespace talvanor
