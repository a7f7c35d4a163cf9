/*
 * Fills the two lookup tables by letting the plain rules decide each case on a fresh Battle with a
 * NullObserver. PlainStep sets a mover and a content side by side and calls ResolveStep, while
 * PlainShellHits sets a sniper and a target one row apart and calls FireShell. The constructor
 * walks every pair of ids, and Get builds the table once, on first use.
 */
#include "battle/rules/step_verdicts.h"

#include <stdexcept>

#include "battle/rules/engine.h"

namespace talvanor {
namespace {

// The plain step of `mover` from (20, 20) east onto `content`.
StepVerdict PlainStep(int mover, int content) {
  constexpr int x = 20;
  constexpr int y = 20;
  Battle battle;
  BattleState& b = battle.state();
  b.cell(x, y) = CodeOfId(mover);
  b.cell(x + 1, y) = CodeOfId(content);
  b.piece_kind = CodeOfId(mover);
  b.current = {x, y};
  b.destination = {x + 1, y};
  // Set before the call so that a move onto an empty cell or a cleared obstacle, which sets
  // neither a refusal nor a death, falls through to the last branch below.
  b.step_result = kStepMoved;
  NullObserver nobody;
  const Progress progress = Engine<NullObserver>(battle, nobody).ResolveStep();
  StepVerdict verdict;
  // The ending is tested first, because taking a key piece ends the battle inside Step and leaves
  // step_result as it was.
  if (progress == Progress::kEnded) {
    verdict.flags = battle.ending() == Ending::kNorth ? StepVerdict::kNorthWins : StepVerdict::kSouthWins;
  } else if (b.step_result == kStepRefused) {
    verdict.flags = 0;
  } else if (b.step_result == kMoverDestroyed) {
    verdict.flags = StepVerdict::kDies;
  } else {
    verdict.flags = StepVerdict::kMoves | StepVerdict::kGoesOn;
  }
  const auto points = [](float score) {
    // A verdict holds its points in a byte, so only whole scores from 0 to 255 are accepted; any
    // other score stops the table's construction with an exception instead of being truncated.
    if (score < 0 || score > 255 || score != static_cast<float>(static_cast<int>(score))) {
      throw std::logic_error("a step scored what a byte cannot hold");
    }
    return static_cast<uint8_t>(score);
  };
  verdict.north_points = points(b.north_score);
  verdict.south_points = points(b.south_score);
  return verdict;
}

// Whether the plain shot of a sniper of the north (or south) army stops at
// `content` in the next cell ahead.
bool PlainShellHits(bool north, int content) {
  constexpr int x = 20;
  constexpr int y = 20;
  // Fire moves a north shell towards higher rows and a south shell towards lower ones.
  const int target_y = north ? y + 1 : y - 1;
  Battle battle;
  BattleState& b = battle.state();
  const float sniper = CodeOfId(IdOf(1, north));
  b.cell(x, y) = sniper;
  b.cell(x, target_y) = CodeOfId(content);
  b.piece_kind = sniper;
  b.current = {x, y};
  NullObserver nobody;
  const Progress progress = Engine<NullObserver>(battle, nobody).FireShell();
  // A hit is either a battle that the shot ended or a target cell that no longer holds its
  // content.
  return progress == Progress::kEnded || b.cell(x, target_y) != CodeOfId(content);
}

}  // namespace

StepVerdicts::StepVerdicts() {
  for (int mover = 1; mover < kOffFieldId; ++mover) {
    for (int content = 0; content < kOffFieldId; ++content) {
      steps_[static_cast<size_t>(mover)][static_cast<size_t>(content)] = PlainStep(mover, content);
    }
    // The off-field column is not played: a turn without a step scores nothing and only goes on.
    steps_[static_cast<size_t>(mover)][kOffFieldId].flags = StepVerdict::kGoesOn;
  }
  for (const bool north : {false, true}) {
    for (int content = 0; content < kOffFieldId; ++content) {
      hits_[north][static_cast<size_t>(content)] = PlainShellHits(north, content);
    }
  }
}

const StepVerdicts& StepVerdicts::Get() {
  static const StepVerdicts verdicts;
  return verdicts;
}

}  // namespace talvanor
