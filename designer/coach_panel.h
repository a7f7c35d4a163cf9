// The coach as the editing screen shows it: a panel in the palette's place
// with the army's score on a suite, the progress of a scoring, the opponents
// the army loses to most, and the keys that ask for more.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "battle/rules/army_file.h"
#include "designer/coach.h"
#include "designer/text_entry.h"

namespace talvanor {

// One line of the panel and its colours.
struct PanelLine {
  std::string text;
  int letter_colour = kWhite;
  int box_colour = kBlack;
};

class CoachPanel {
 public:
  CoachPanel(const Machine& m, CoachSettings settings = {});

  // A key of the editing screen. True when the coach took it: B scores the
  // army on a sample, E on every start state, U names the suite folder; while
  // the panel shows, 1-3 play a battle lost to that opponent and Esc stops a
  // scoring or closes the panel. Any other key closes the panel (stopping
  // its scoring) and is left to the editor.
  bool HandleKey(Key key, Machine& m, const ArmyFile& army, const std::string& army_name);
  // Closes the panel; a scoring still running is stopped.
  void Close();
  // The suite folder the player named on the command line.
  void set_suite(std::string named) { coach_.set_suite(std::move(named)); }

  void Poll() { coach_.Poll(); }
  bool busy() const { return coach_.busy(); }
  bool shown() const { return shown_; }
  bool typing() const { return typing_; }
  const Coach& coach() const { return coach_; }
  const std::string& message() const { return message_; }

  // The panel's lines as drawn, top to bottom (for the screen and its tests).
  std::vector<PanelLine> Lines() const;
  void Draw(Machine& m) const;

 private:
  void HandleTyping(Key key);
  void DrawPanel(Machine& m) const;
  void Say(std::string message, bool warning) {
    message_ = std::move(message);
    warning_ = warning;
  }

  Coach coach_;
  bool shown_ = false;
  bool typing_ = false;
  TextEntry entry_;
  std::string message_;
  bool warning_ = false;
};

}  // namespace talvanor
