// The first screen of the designer: the army files of the directory, with
// "NEW ARMY" in front, laid out in columns like the battle program's chooser.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"

namespace talvanor {

class ArmyList {
 public:
  static constexpr int kRowsPerColumn = 23;
  static constexpr int kColumns = 5;
  static constexpr int kPerPage = kRowsPerColumn * kColumns;

  enum class Choice { kNone, kNewArmy, kOpen, kLeave };

  // `names`: the army files, as DosFiles::ListDirectory gives them.
  explicit ArmyList(std::vector<std::string> names);

  Choice HandleKey(Key key);
  void Draw(Machine& m) const;

  // The file chosen by Choice::kOpen.
  const std::string& chosen() const { return names_[selected_ - 1]; }
  // Puts the highlight on `name` if it is listed.
  void Select(const std::string& name);
  int selected() const { return selected_; }  // 0: NEW ARMY, i: the i-th file
  void set_message(std::string message) { message_ = std::move(message); }
  const std::string& message() const { return message_; }

 private:
  int entries() const { return static_cast<int>(names_.size()) + 1; }
  void MoveTo(int entry);

  std::vector<std::string> names_;
  int selected_ = 0;
  std::string message_;
};

}  // namespace talvanor
