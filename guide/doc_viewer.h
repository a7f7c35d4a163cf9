// Shows the player's guide on the main screen's 80 x 30 text cells: a title
// row, 28 rows of text and a row of keys. Arrows, Page Up/Down and Home/End
// move through it; Left/Right jump between pages; Esc leaves.
#pragma once

#include <string>

#include "platform/key.h"
#include "platform/screen.h"
#include "guide/manual.h"

namespace talvanor {

class DocViewer {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kTextRows = 28;

  enum class Outcome { kStay, kLeave };

  explicit DocViewer(Manual manual);

  Outcome HandleKey(Key key);
  void Draw(Screen& screen) const;

  // The guide's line shown in the first text row.
  int top_line() const { return top_; }
  // The top line that shows the guide's end.
  int last_top() const;

 private:
  void ScrollTo(int line);

  Manual manual_;
  int top_ = 0;
};

}  // namespace talvanor
