// The editing screen: the army's half-field seen from its own side (home row
// at the top) with a cursor, the palette of kinds, the author's name, the
// statistics and saving.
#pragma once

#include <string>

#include "battle/rules/army_file.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "screenkit/pictures.h"
#include "designer/text_entry.h"

namespace talvanor {

class ArmyEditor {
 public:
  enum class Mode { kEdit, kTypeAuthor, kTypeName, kConfirmReplace, kConfirmLeave };
  enum class Outcome { kStay, kLeave };

  // `file_name`: the army file the army came from ("ALPHA.WAR"), empty for a new army.
  ArmyEditor(ArmyFile army, std::string file_name);

  Outcome HandleKey(Key key, DosFiles& files);
  // `sprites` may be null: pieces are then shown as coloured squares.
  void Draw(Machine& m, const Sprites* sprites) const;

  const ArmyFile& army() const { return army_; }
  const std::string& file_name() const { return file_name_; }
  int row() const { return row_; }
  int column() const { return column_; }
  int kind() const { return kind_; }
  Mode mode() const { return mode_; }
  bool changed() const { return changed_; }
  const std::string& message() const { return message_; }
  bool message_is_warning() const { return warning_; }

 private:
  void HandleEditKey(Key key, Outcome& outcome);
  void HandleTyping(Key key, DosFiles& files);
  void AskToSave(const std::string& name, DosFiles& files);
  void Save(const std::string& name, DosFiles& files);
  void Say(std::string message, bool warning) {
    message_ = std::move(message);
    warning_ = warning;
  }
  std::string Prompt() const;

  ArmyFile army_;
  std::string file_name_;
  int row_ = 1;
  int column_ = 1;
  int kind_ = 1;
  Mode mode_ = Mode::kEdit;
  bool changed_ = false;
  TextEntry entry_;
  std::string replace_name_;
  std::string message_;
  bool warning_ = false;
};


// "- WARNING NO KEY PIECE" style remark on the army's key pieces; empty when it has one.
std::string KeyPieceWarning(const ArmyFile& army);

}  // namespace talvanor
