/*
 * Runs the army editing screen as a small mode machine. HandleKey dispatches each key by mode_:
 * edit keys move the cursor, cycle the chosen kind or change cells, and A or S switch to typing
 * the author or a file name in a TextEntry. A finished name goes through AskToSave, which may stop
 * in kConfirmReplace, and Save then writes the file and refreshes the record and raw bytes.
 * changed_ tracks unsaved cell and author edits and decides whether Esc leaves at once or asks
 * first. Messages set by Say stay on show through Prompt until a later key clears or replaces
 * them.
 */
#include "designer/army_editor.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "platform/types.h"
#include "designer/army_editing.h"
#include "designer/army_storage.h"

namespace talvanor {
namespace {

constexpr size_t kNameLength = 8;  // the part of an 8.3 name before ".WAR"

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Capitals(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Everything before the first dot, so ALPHA.WAR gives ALPHA; a name with no dot comes back whole,
// because find gives npos.
std::string StemOf(const std::string& file_name) { return file_name.substr(0, file_name.find('.')); }

}  // namespace

// Exactly one key piece gives an empty string, so callers treat an empty result as fine; three
// keys give "WARNING - 3 KEY PIECES".
std::string KeyPieceWarning(const ArmyFile& army) {
  const int keys = CountArmy(army).key_pieces();
  if (keys == 1) return "";
  if (keys == 0) return "WARNING - NO KEY PIECE";
  return "WARNING - " + std::to_string(keys) + " KEY PIECES";
}

ArmyEditor::ArmyEditor(ArmyFile army, std::string file_name)
    : army_(std::move(army)), file_name_(std::move(file_name)) {}

ArmyEditor::Outcome ArmyEditor::HandleKey(Key key, DosFiles& files) {
  Outcome outcome = Outcome::kStay;
  switch (mode_) {
    case Mode::kEdit:
      message_.clear();
      HandleEditKey(key, outcome);
      break;
    case Mode::kTypeAuthor:
    case Mode::kTypeName:
      HandleTyping(key, files);
      break;
    // Any key but Y cancels the replace. mode_ goes back to kEdit before Save, so the message Save
    // leaves is the one shown.
    case Mode::kConfirmReplace:
      mode_ = Mode::kEdit;
      if (key.Capital() == 'Y') {
        Save(replace_name_, files);
      } else {
        Say("NOT SAVED", false);
      }
      break;
    // Only a second Esc leaves. Any other key just returns to editing and is not also handled as
    // an edit key.
    case Mode::kConfirmLeave:
      mode_ = Mode::kEdit;
      message_.clear();
      if (key == keys::kEsc) outcome = Outcome::kLeave;
      break;
  }
  return outcome;
}

void ArmyEditor::HandleEditKey(Key key, Outcome& outcome) {
  if (key == keys::kUp) row_ = std::max(row_ - 1, 1);
  if (key == keys::kDown) row_ = std::min(row_ + 1, kArmyRows);
  if (key == keys::kLeft) column_ = std::max(column_ - 1, 1);
  if (key == keys::kRight) column_ = std::min(column_ + 1, kArmyColumns);
  if (key == keys::kHome) column_ = 1;
  if (key == keys::kEnd) column_ = kArmyColumns;
  // Wraps around both ways: minus from kind 1 goes to kPieceKinds, and plus from kPieceKinds gives
  // kPieceKinds % kPieceKinds + 1 = 1.
  if (key == keys::kPageUp || key.Is('-')) kind_ = kind_ == 1 ? kPieceKinds : kind_ - 1;
  if (key == keys::kPageDown || key.Is('+')) kind_ = kind_ % kPieceKinds + 1;

  const bool place = key.Is(' ') || key == keys::kInsert;
  const bool erase = key == keys::kDelete || key.Is('\b');
  const char letter = key.Capital();
  // An edit that leaves every cell as it was (Delete on an empty cell, a
  // mirror of a symmetric army) changes nothing to save.
  const auto cells_before = army_.cells;
  if (place || erase) {
    PlaceKind(army_, row_, column_, place ? kind_ : 0);
  } else if (letter == 'F' || letter == 'C') {
    FillRow(army_, row_, letter == 'F' ? kind_ : 0);
  } else if (letter == 'M') {
    MirrorArmy(army_);
  } else if (letter == 'A') {
    // Starts from the stored author without its padding spaces; HandleTyping pads it back when the
    // entry is accepted.
    entry_ = TextEntry(TrimRight(army_.author), kAuthorLength, TextEntry::Kind::kText);
    mode_ = Mode::kTypeAuthor;
  } else if (letter == 'S') {
    // Offers the current file's stem for editing, which is empty for a new army.
    entry_ = TextEntry(StemOf(file_name_), kNameLength, TextEntry::Kind::kFileName);
    mode_ = Mode::kTypeName;
  } else if (key == keys::kEsc) {
    if (!changed_) {
      outcome = Outcome::kLeave;
    } else {
      mode_ = Mode::kConfirmLeave;
      Say("THE ARMY HAS UNSAVED CHANGES - ESC AGAIN LEAVES WITHOUT SAVING", true);
    }
  }
  // Compared bit for bit: a cell holding a code that is not a number is changed too.
  if (std::memcmp(cells_before.data(), army_.cells.data(), sizeof cells_before) != 0) changed_ = true;
}

// Only a finished entry gets past the first return. mode_ is back to kEdit before the result is
// used, so a cancel just drops the text.
void ArmyEditor::HandleTyping(Key key, DosFiles& files) {
  const TextEntry::Result result = entry_.HandleKey(key);
  if (result == TextEntry::Result::kTyping) return;
  const Mode was = mode_;
  mode_ = Mode::kEdit;
  message_.clear();
  if (result == TextEntry::Result::kCancelled) return;
  if (was == Mode::kTypeAuthor) {
    army_.author = entry_.text();
    // Pads with spaces or cuts, so the author field is always kAuthorLength characters. changed_
    // is set even when the text is the same.
    army_.author.resize(kAuthorLength, ' ');
    changed_ = true;
  } else if (entry_.text().empty()) {
    Say("NOT SAVED - NO NAME GIVEN", true);
  } else {
    // ".WAR" is added here, so ALPHA is checked and saved as ALPHA.WAR.
    AskToSave(entry_.text() + ".WAR", files);
  }
}

// The current file name is compared in capitals, so saving under the army's own name never asks.
void ArmyEditor::AskToSave(const std::string& name, DosFiles& files) {
  // Another army's file is only replaced when the player says so.
  if (name != Capitals(file_name_) && files.Exists(name)) {
    replace_name_ = name;
    mode_ = Mode::kConfirmReplace;
    Say(name + " HOLDS ANOTHER ARMY - REPLACE IT  Y OR N", true);
    return;
  }
  Save(name, files);
}

void ArmyEditor::Save(const std::string& name, DosFiles& files) {
  // False for a new army, whose file_name_ is empty. It is passed to SaveArmyFile and decides
  // whether the record is read back.
  const bool own_file = !file_name_.empty() && name == Capitals(file_name_);
  // An error ends the save and leaves changed_ and file_name_ as they were.
  if (const auto error = SaveArmyFile(files, name, army_, own_file)) {
    Say("NOT SAVED - " + Capitals(*error), true);
    return;
  }
  if (own_file) {
    // The record the file now holds.
    if (const LoadedArmy saved = LoadArmyFile(files, name); saved.army) {
      army_.wins = saved.army->wins;
      army_.losses = saved.army->losses;
    }
  }
  army_.raw = army_.ToBytes();  // what the file now holds
  // From here this name counts as the army's own file, so a later save under it skips the replace
  // question.
  file_name_ = name;
  changed_ = false;
  const std::string warning = KeyPieceWarning(army_);
  // The message is marked a warning, and drawn on red, only when the army does not have exactly
  // one key piece.
  Say("SAVED " + name + (warning.empty() ? "" : "   " + warning), !warning.empty());
}

// While typing, the entry is shown with an underscore as its cursor; in the other modes the last
// message is shown.
std::string ArmyEditor::Prompt() const {
  switch (mode_) {
    case Mode::kTypeAuthor:
      return "AUTHOR " + entry_.text() + "_   ENTER ACCEPTS   ESC CANCELS";
    case Mode::kTypeName:
      return "SAVE AS " + entry_.text() + "_.WAR   ENTER SAVES   ESC CANCELS";
    default:
      return message_;
  }
}

}  // namespace talvanor
