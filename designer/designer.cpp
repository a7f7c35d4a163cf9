#include "designer/designer.h"

#include <cctype>
#include <utility>

#include "designer/army_storage.h"

namespace talvanor {

Designer::Designer(Machine& m, const Sprites* sprites)
    : m_(m), sprites_(sprites), list_(m.files.ListDirectory("*.war")) {}

void Designer::Run() {
  for (;;) {
    HandlePendingKeys();
    m_.Wait(0);
  }
}

void Designer::HandlePendingKeys() {
  for (Key key = m_.ReadKey(); key; key = m_.ReadKey()) HandleKey(key);
  Draw();
}

void Designer::HandleKey(Key key) {
  if (editor_) {
    if (editor_->HandleKey(key, m_.files) == ArmyEditor::Outcome::Leave) {
      // The list is read again: the army may have been saved under a new name.
      const std::string name = editor_->file_name();
      editor_.reset();
      list_ = ArmyList(m_.files.ListDirectory("*.war"));
      list_.Select(name);
    }
    return;
  }
  switch (list_.HandleKey(key)) {
    case ArmyList::Choice::NewArmy:
      editor_.emplace(ArmyFile{}, "");
      break;
    case ArmyList::Choice::Open:
      OpenArmy(list_.chosen());
      break;
    case ArmyList::Choice::Leave:
      m_.RunProgram("vostrel");
    case ArmyList::Choice::None:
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
  if (editor_) {
    editor_->Draw(m_, sprites_);
  } else {
    list_.Draw(m_);
  }
}

}  // namespace talvanor
