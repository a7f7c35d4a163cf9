// The army designer: the list of army files, then the editor for the army
// chosen. Leaving the list starts the battle program in the designer's place.
#pragma once

#include <optional>
#include <string>

#include "platform/machine.h"
#include "screenkit/pictures.h"
#include "designer/army_editor.h"
#include "designer/army_list.h"

namespace talvanor {

class Designer {
 public:
  // `sprites` may be null (no sprite files): pieces are drawn as coloured squares.
  Designer(Machine& m, const Sprites* sprites);

  // Handles keys until the player leaves; ends in RunProgram("vostrel").
  [[noreturn]] void Run();
  // Handles every key waiting in the keyboard buffer, then draws the screen.
  void HandlePendingKeys();
  void HandleKey(Key key);
  void Draw();

  const ArmyList& list() const { return list_; }
  const ArmyEditor* editor() const { return editor_ ? &*editor_ : nullptr; }

 private:
  void OpenArmy(const std::string& name);

  Machine& m_;
  const Sprites* sprites_;
  ArmyList list_;
  std::optional<ArmyEditor> editor_;
};

}  // namespace talvanor
