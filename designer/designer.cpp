/*
 * Runs the designer's main loop. Keys go to the army list, or, while an army is open, first to the
 * coach panel and then to the editor. After each round of keys, the loop follows any running
 * scoring until it ends, redrawing about every 50 ms.
 */
#include "designer/designer.h"

#include <cctype>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/ascii.h"
#include "platform/external_program.h"
#include "designer/army_storage.h"

namespace talvanor {

namespace {

// How often the screen shows a scoring's progress.
constexpr auto kScoringPoll = std::chrono::milliseconds(50);

}  // namespace

Designer::Designer(Machine& m, const Sprites* sprites, CoachSettings coach_settings)
    : m_(m), sprites_(sprites), list_(m.files.ListDirectory("*.war")), coach_(m, coach_settings) {}

void Designer::TakeCommandLine() {
  const std::vector<std::string> words = SplitWords(m_.CommandTail());
  // The command line is taken only when its first word is --SUITE, in any case; any other command
  // line is left as it is.
  if (words.empty() || AsciiUpper(words[0]) != "--SUITE") return;
  if (words.size() == 2) {
    coach_.set_suite(words[1]);
  } else {
    list_.set_message("THE COMMAND LINE TAKES ONE SUITE FOLDER: DESIGN --SUITE FOLDER");
  }
  m_.set_command_tail("");
}

void Designer::Run() {
  for (;;) {
    HandlePendingKeys();
    FollowScoring();
    m_.Wait(0);
  }
}

// Only keys typed in the window are read here: a key script goes on when the
// scoring has ended, as a player would.
void Designer::FollowScoring() {
  // Each Poll moves a finished worker's result over, and the loop ends once busy() turns false.
  // The last Draw then shows the ended scoring.
  for (coach_.Poll(); coach_.busy(); coach_.Poll()) {
    m_.Service();
    for (Key key = m_.keyboard.ReadKey(); key; key = m_.keyboard.ReadKey()) HandleKey(key);
    Draw();
    std::this_thread::sleep_for(kScoringPoll);
  }
  Draw();
}

void Designer::HandlePendingKeys() {
  for (Key key = m_.ReadKey(); key; key = m_.ReadKey()) HandleKey(key);
  Draw();
}

void Designer::HandleKey(Key key) {
  if (editor_) {
    coach_.Poll();
    // The coach sees a key before the editor, and only in edit mode, so there B, E and U never
    // reach the editor.
    if (editor_->mode() == ArmyEditor::Mode::kEdit && coach_.HandleKey(key, m_, editor_->army(), editor_->file_name())) {
      return;
    }
    if (editor_->HandleKey(key, m_.files) == ArmyEditor::Outcome::kLeave) {
      // The list is read again: the army may have been saved under a new name.
      const std::string name = editor_->file_name();
      editor_.reset();
      list_ = ArmyList(m_.files.ListDirectory("*.war"));
      list_.Select(name);
    }
    return;
  }
  switch (list_.HandleKey(key)) {
    case ArmyList::Choice::kNewArmy:
      editor_.emplace(ArmyFile{}, "");
      break;
    case ArmyList::Choice::kOpen:
      OpenArmy(list_.chosen());
      break;
    case ArmyList::Choice::kLeave:
      m_.RunProgram("vostrel");
    case ArmyList::Choice::kNone:
      break;
  }
}

void Designer::OpenArmy(const std::string& name) {
  LoadedArmy loaded = LoadArmyFile(m_.files, name);
  if (!loaded.army) {
    std::string reason = loaded.error;
    for (char& c : reason) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    list_.set_message("CANNOT READ " + name + " - " + reason);
    return;
  }
  editor_.emplace(std::move(*loaded.army), name);
}

void Designer::Draw() {
  coach_.Poll();
  if (editor_) {
    editor_->Draw(m_, sprites_);
    // The coach draws after the editor, so its panel covers the palette and its message lines sit
    // under the editor's own.
    coach_.Draw(m_);
  } else {
    list_.Draw(m_);
  }
}

}  // namespace talvanor
