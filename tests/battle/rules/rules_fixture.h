// A battle on an empty field: tests set a few cells and engine variables,
// call one rule and look at the state and at what an observer was shown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/rules/battle.h"

namespace talvanor::testing {

// Writes down every event but the row marks, as short texts ("moved 1,2>1,3").
class RecordingObserver final : public BattleObserver {
 public:
  std::vector<std::string> events;
  int rows = 0;
  int steps = 0;
  bool stop_at_step = false;  // StepBegins answers false: the battle stops

  void RowBegins(int) override { ++rows; }
  void RowEnds(int) override {}
  void CellVisited(int x, int y) override { Note("visited", x, y); }
  bool StepBegins() override {
    ++steps;
    return !stop_at_step;
  }
  void PieceMoved(int from_x, int from_y, int to_x, int to_y, float) override {
    events.push_back("moved " + Cell(from_x, from_y) + ">" + Cell(to_x, to_y));
  }
  void MoverDestroyed(int x, int y) override { Note("mover destroyed", x, y); }
  void ShellFlies(int x, int y, bool) override { Note("shell", x, y); }
  void ShellHits(int, int, int x, int y) override { Note("hit", x, y); }
  void TargetDestroyed(int x, int y) override { Note("destroyed", x, y); }
  void SelfDestructs(int x, int y) override { Note("self-destructs", x, y); }
  void NeighbourDestroyed(int x, int y) override { Note("neighbour", x, y); }

 private:
  static std::string Cell(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
  void Note(const char* what, int x, int y) { events.push_back(std::string(what) + " " + Cell(x, y)); }
};

// Makes `code` at (x, y) the acting piece of a turn with `digit`.
inline void SetActor(BattleState& b, float code, int x, int y, float digit) {
  b.cell(x, y) = code;
  b.piece_kind = code;
  b.current = {static_cast<float>(x), static_cast<float>(y)};
  b.random_digit = digit;
  b.step_result = 1;
}

class RulesTest : public ::testing::Test {
 protected:
  BattleState& b() { return battle.state(); }
  float& cell(int x, int y) { return battle.state().cell(x, y); }
  void Act(float code, int x, int y, float digit) { SetActor(b(), code, x, y, digit); }
  // A fresh battle for the next case of a table.
  void Reset() {
    battle = Battle();
    seen = RecordingObserver();
  }

  Battle battle;
  RecordingObserver seen;
};

}  // namespace talvanor::testing
